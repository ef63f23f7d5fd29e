# orbelin_man_page(page.N COMPONENT c): compresses a manual page written in
# the project (as man pages are installed) and installs it in share/man/manN.
function(orbelin_man_page page)
  cmake_parse_arguments(M "" "COMPONENT" "" ${ARGN})
  string(REGEX MATCH "[0-9]$" section "${page}")
  get_filename_component(name ${page} NAME)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/${page} > ${compressed}
    DEPENDS ${page}
    COMMENT "Compressing ${name}")
  add_custom_target(man_${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${M_COMPONENT})
endfunction()
