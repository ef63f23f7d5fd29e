# orbelin_man_page(page.N COMPONENT c): a manual page written in the project,
# with @PROJECT_VERSION@ filled in and compressed as man pages are installed,
# installed in share/man/manN. Windows has no manual pages: there it does nothing.
function(orbelin_man_page page)
  if(WIN32)
    return()
  endif()
  cmake_parse_arguments(M "" "COMPONENT" "" ${ARGN})
  string(REGEX MATCH "[0-9]$" section "${page}")
  get_filename_component(name ${page} NAME)
  set(filled ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(compressed ${filled}.gz)
  configure_file(${page} ${filled} @ONLY)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9n -c ${filled} > ${compressed}
    DEPENDS ${filled}
    COMMENT "Compressing ${name}")
  add_custom_target(man_${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${M_COMPONENT})
endfunction()
