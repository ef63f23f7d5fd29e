# The version headers of the public headers, quasel_version.h (QUASEL_VERSION...)
# and brantor_version.h (BRANTOR_VERSION...), from the project's version.
# They land in include/quasel/ of the build tree, which every target of the
# tree has on its path (the public headers include them by their bare name,
# so an install finds them beside the header that includes them), and are
# installed beside lcd_api.h and brantor.h.
set(QUASEL_VERSION_HEADER_DIR ${PROJECT_BINARY_DIR}/include/quasel)

function(quasel_version_header prefix library library_header)
  string(TOLOWER ${prefix} name)
  set(version_header ${name}_version.h)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/library_version.h.in
                 ${QUASEL_VERSION_HEADER_DIR}/${version_header} @ONLY)
  install(FILES ${QUASEL_VERSION_HEADER_DIR}/${version_header}
          DESTINATION ${QUASEL_INSTALL_INCLUDEDIR} COMPONENT Development)
endfunction()

quasel_version_header(QUASEL Quasel lcd_api.h)
quasel_version_header(BRANTOR "the board library" brantor.h)
include_directories(${QUASEL_VERSION_HEADER_DIR})
