# The setup program Orbelin-<version>-win32-setup.exe (-win64-setup.exe) in
# the build folder, made by the target `setup` of every build after all
# other targets: makensis (Debian's nsis) on windows_setup.nsi, with the
# components staged from an install of this build by
# make_windows_setup.cmake. Its SDK component is that whole install, the
# same files as the zip archive (WindowsArchive.cmake).
find_program(ORBELIN_MAKENSIS makensis)
if(NOT ORBELIN_MAKENSIS)
  message(WARNING "makensis not found: no setup program (scripts/deps installs nsis)")
  return()
endif()

set(ORBELIN_SETUP ${PROJECT_BINARY_DIR}/Orbelin-${PROJECT_VERSION}-${QUASEL_ARCHIVE_ARCH}-setup.exe)
configure_file(${PROJECT_SOURCE_DIR}/docs/windows/Orbelin-README.txt ${PROJECT_BINARY_DIR}/setup/README.txt
               @ONLY NEWLINE_STYLE CRLF)
add_custom_target(setup ALL
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DSTRIP=${CMAKE_STRIP} -DMAKENSIS=${ORBELIN_MAKENSIS} -DVERSION=${PROJECT_VERSION}
          -DARCH=${QUASEL_ARCHIVE_ARCH} -DOUTPUT=${ORBELIN_SETUP} -DREADME=${PROJECT_BINARY_DIR}/setup/README.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/make_windows_setup.cmake
  COMMENT "Orbelin-${PROJECT_VERSION}-${QUASEL_ARCHIVE_ARCH}-setup.exe"
  VERBATIM)

# orbelin_setup_after_all(): `setup` installs what the build made, so it
# waits for every other target the build makes.
function(orbelin_setup_after_all)
  set(pending ${PROJECT_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
      if(NOT target STREQUAL setup AND NOT type STREQUAL INTERFACE_LIBRARY AND NOT excluded)
        add_dependencies(setup ${target})
      endif()
    endforeach()
  endwhile()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL orbelin_setup_after_all)
