# What a program's developer reads beside the headers: the reference pages
# of section 3 (quasel(3) and one per function; Linux) and the example
# programs (examples/), both part of the development files.
if(WIN32)
  set(QUASEL_INSTALL_EXAMPLESDIR examples)
else()
  set(QUASEL_INSTALL_EXAMPLESDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/libquasel-dev/examples)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${QUASEL_INSTALL_EXAMPLESDIR}
        COMPONENT Development)

file(GLOB quasel_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man3/*.3)
foreach(page IN LISTS quasel_pages)
  orbelin_man_page(${page} COMPONENT Development)
endforeach()
