# ORBELIN_DPKG_BUILDFLAGS: compile and link with the flags Debian builds its
# packages with (dpkg-buildflags), every hardening feature on: stack
# protector, fortified functions, format checks, read-only relocations bound
# at load time (relro, bindnow), position-independent executables.
option(ORBELIN_DPKG_BUILDFLAGS "Compile and link with the flags of dpkg-buildflags, all hardening on" OFF)
if(NOT ORBELIN_DPKG_BUILDFLAGS)
  return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
function(orbelin_dpkg_buildflag name out_var)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
            ${DPKG_BUILDFLAGS} --get ${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-buildflags --get ${name} failed")
  endif()
  set(${out_var} "${value}" PARENT_SCOPE)
endfunction()

orbelin_dpkg_buildflag(CPPFLAGS cppflags)
orbelin_dpkg_buildflag(CFLAGS cflags)
orbelin_dpkg_buildflag(CXXFLAGS cxxflags)
orbelin_dpkg_buildflag(LDFLAGS ldflags)
string(APPEND CMAKE_C_FLAGS " ${cppflags} ${cflags}")
string(APPEND CMAKE_CXX_FLAGS " ${cppflags} ${cxxflags}")
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${ldflags}")
endforeach()
message(STATUS "dpkg-buildflags: ${cppflags} ${cxxflags} ${ldflags}")
