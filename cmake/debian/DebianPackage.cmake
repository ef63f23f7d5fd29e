# `cpack` in a build tree: the Debian packages, split the Debian way.
#   libquasel1     libQuasel.so.1 and the module file Quasel.atf
#   libbrantor1    libBrantor.so.1, the board library stand-in
#   libquasel-dev  headers, the .so links, pkg-config files, the CMake package
#   orbelin        the program, its desktop entry and icons
#   vboard         the simulated board and its manual page
# Runtime dependencies on other packages come from dpkg-shlibdeps; those
# between these packages are exact versions.
set(ORBELIN_PACKAGE_MAINTAINER "Orbelin developers <orbelin-dev@example.org>"
    CACHE STRING "The Maintainer field of the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${ORBELIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip_rpath.cmake)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Libraries Brantor Development Orbelin VBoard)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORBELIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries, for dpkg-shlibdeps to resolve while they are not installed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# The shared library packages have the linker cache refreshed by trigger.
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/triggers)
set(CPACK_DEBIAN_BRANTOR_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/triggers)

set(CPACK_DEBIAN_LIBRARIES_PACKAGE_NAME libquasel1)
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_BRANTOR_PACKAGE_NAME libbrantor1)
set(CPACK_DEBIAN_BRANTOR_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libquasel-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_ORBELIN_PACKAGE_NAME orbelin)
set(CPACK_DEBIAN_ORBELIN_PACKAGE_SECTION utils)
# A window needs Qt's platform plugins; the texts are Japanese; the board
# library's stand-in reaches only a simulated board.
set(CPACK_DEBIAN_ORBELIN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_ORBELIN_PACKAGE_RECOMMENDS fonts-ipafont-gothic)
set(CPACK_DEBIAN_ORBELIN_PACKAGE_SUGGESTS vboard)
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_SUGGESTS vboard)
set(CPACK_DEBIAN_VBOARD_PACKAGE_NAME vboard)
set(CPACK_DEBIAN_VBOARD_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_VBOARD_PACKAGE_RECOMMENDS qt6-qpa-plugins) # for --window

include(CPack)

cpack_add_component(Brantor DISPLAY_NAME "Brantor"
  DESCRIPTION "USB board library (stand-in for the simulated board)\n The board library stand-in libBrantor.so.1 talks over a local socket to\n vboard, a simulated USB board with an HD44780 character LCD.")
cpack_add_component(Libraries DISPLAY_NAME "Quasel" DEPENDS Brantor
  DESCRIPTION "HD44780 character LCD library for a USB board\n Quasel drives an HD44780 character LCD on a USB board through the board\n library Brantor, with the ATF module Quasel.atf it downloads into the board.")
cpack_add_component(Development DISPLAY_NAME "Quasel development files" DEPENDS Libraries Brantor
  DESCRIPTION "HD44780 character LCD library for a USB board - development files\n Headers (lcd_api.h, brantor.h), pkg-config files (quasel, brantor),\n the CMake package (find_package(Quasel CONFIG)), static libraries,\n reference pages (quasel(3)) and examples for programs using Quasel.")
cpack_add_component(Orbelin DISPLAY_NAME "Orbelin" DEPENDS Libraries Brantor
  DESCRIPTION "clock and a line of text on a USB board's character LCD\n Orbelin shows the date and time on line 1 of the board's LCD and the text\n typed into its window on line 2.")
cpack_add_component(VBoard DISPLAY_NAME "vboard"
  DESCRIPTION "simulated USB board with an HD44780 character LCD\n While vboard runs, the board is plugged in: programs using the board\n library reach it. It draws the display in the terminal and in a window.")

# Documents every Debian package carries (the packages are native: the
# changelog is changelog.gz).
set(doc_names Libraries libquasel1 Brantor libbrantor1 Development libquasel-dev Orbelin orbelin VBoard vboard)
set(debian_dir ${PROJECT_BINARY_DIR}/debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${debian_dir}/changelog @ONLY)
set(changelog ${debian_dir}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9n -c ${debian_dir}/changelog > ${changelog}
  DEPENDS ${debian_dir}/changelog
  COMMENT "Compressing the Debian changelog")
add_custom_target(debian_changelog ALL DEPENDS ${changelog})
while(doc_names)
  list(POP_FRONT doc_names component package)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${changelog}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
endwhile()
