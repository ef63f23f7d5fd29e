# orbelin_c_library(<name> EXPORTS <PREFIX> BUILDING <macro> SOURCES <file>...
#                   [STATIC_SOURCES <file>...] [LINKS <args>...] [STATIC_LINKS <args>...]
#                   [HEADERS <file>...] [COMPONENT <component>] [PKG_CONFIG <file.pc.in>]
#                   [WINDOWS_DLL_ELSEWHERE])
# One of the project's C libraries, declared in one call:
#  - <name>, the shared library: lib<name>.so.1 exporting exactly the names
#    of the export table <PREFIX> (orbelin_export_table) through its version
#    script, or <name>.dll through its .def with the import library
#    <name>.lib; <macro> defined while it is compiled; its folder on its
#    users' include path in the build tree, include/ and include/quasel/
#    once installed; LINKS as target_link_libraries takes them;
#  - on Linux its static twin <name>Static (lib<name>.a): the same sources
#    and STATIC_SOURCES (objects it must carry inside), STATIC_LINKS;
#  - the install: the shared one in the CMake package's export set
#    <name>Targets (COMPONENT, Libraries by default; the .so link and the
#    import library in Development), the static one and HEADERS
#    (include/quasel/) in Development. WINDOWS_DLL_ELSEWHERE: on Windows the
#    caller installs the DLL itself, and it is in no export set;
#  - PKG_CONFIG: its pkg-config file, filled in and installed with the
#    CMake package (cmake/install/QuaselPackage.cmake).
# Sets <name>_TARGETS to the twins made here, for settings both need.
function(orbelin_c_library name)
  cmake_parse_arguments(L "WINDOWS_DLL_ELSEWHERE" "EXPORTS;BUILDING;COMPONENT;PKG_CONFIG"
                        "SOURCES;STATIC_SOURCES;LINKS;STATIC_LINKS;HEADERS" ${ARGN})
  if(NOT L_COMPONENT)
    set(L_COMPONENT Libraries)
  endif()
  set(includes $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>
               $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}> $<INSTALL_INTERFACE:${QUASEL_INSTALL_INCLUDEDIR}>)

  add_library(${name} SHARED ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${includes})
  target_compile_definitions(${name} PRIVATE ${L_BUILDING})
  if(L_LINKS)
    target_link_libraries(${name} ${L_LINKS})
  endif()
  set(twins ${name})
  if(WIN32)
    orbelin_windows_dll(${name} DEF ${${L_EXPORTS}_DEF})
    if(NOT L_WINDOWS_DLL_ELSEWHERE)
      install(TARGETS ${name} EXPORT ${name}Targets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${L_COMPONENT}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
    endif()
  else()
    set(script ${${L_EXPORTS}_VERSION_SCRIPT})
    target_link_options(${name} PRIVATE -Wl,--version-script=${script} -Wl,--no-undefined)
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION 1 LINK_DEPENDS ${script})
    install(TARGETS ${name} EXPORT ${name}Targets
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${L_COMPONENT} NAMELINK_COMPONENT Development)

    add_library(${name}Static STATIC ${L_SOURCES} ${L_STATIC_SOURCES})
    set_target_properties(${name}Static PROPERTIES OUTPUT_NAME ${name})
    target_include_directories(${name}Static PUBLIC ${includes})
    target_compile_definitions(${name}Static PRIVATE ${L_BUILDING})
    if(L_STATIC_LINKS)
      target_link_libraries(${name}Static ${L_STATIC_LINKS})
    endif()
    install(TARGETS ${name}Static ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
    list(APPEND twins ${name}Static)
  endif()
  if(L_HEADERS)
    install(FILES ${L_HEADERS} DESTINATION ${QUASEL_INSTALL_INCLUDEDIR} COMPONENT Development)
  endif()
  if(L_PKG_CONFIG)
    set_property(GLOBAL APPEND PROPERTY ORBELIN_PKG_CONFIG_FILES ${L_PKG_CONFIG})
  endif()
  set(${name}_TARGETS ${twins} PARENT_SCOPE)
endfunction()
