# `cpack` in a build tree: the Debian packages, split the Debian way.
#   libquasel1      libQuasel.so.1
#   libquasel-data  the module file Quasel.atf (architecture-independent)
#   libbrantor1     libBrantor.so.1, the board library stand-in
#   libquasel-dev   headers, the .so links, pkg-config files, the CMake package
#   orbelin         the program, its desktop entry and icons
#   vboard          the simulated board and its manual page
#   brantor-boards  the command that lists the board library's boards, and
#                   the pages of it and of the boards file
# and a -dbgsym package with the debug symbols of each package holding
# programs or libraries. Runtime dependencies on other packages come from
# dpkg-shlibdeps; those between these packages are exact versions.
set(ORBELIN_PACKAGE_MAINTAINER "Orbelin developers <orbelin-dev@example.org>"
    CACHE STRING "The Maintainer field of the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's summary is the first line of its component's description
# (below). CPackDeb puts a project-wide summary in front of that unless it
# is CPack's own default, so the default it is.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGE_CONTACT "${ORBELIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Binaries go in unstripped: CPack splits their debug information off into
# the -dbgsym packages and strips them then.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/prepare_binaries.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/finish_packages.cmake)
# For finish_packages.cmake.
# Multi-Arch: same needs the libraries in the multiarch directory (as the
# deb preset has them): then those of several architectures install side by side.
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
  set(CPACK_ORBELIN_MULTIARCH_SAME libquasel1 libbrantor1 libquasel-dev)
endif()
set(CPACK_ORBELIN_MULTIARCH_FOREIGN libquasel-data)
set(CPACK_ORBELIN_SYMBOLS_DIR ${ORBELIN_DEBIAN_SYMBOLS_DIR}) # made from the export tables
set(CPACK_ORBELIN_VERSION ${PROJECT_VERSION})

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Libraries ModuleFile Brantor Development Orbelin VBoard BoardsTool)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORBELIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries, for dpkg-shlibdeps to resolve while they are not installed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# The shared library packages have the linker cache refreshed by trigger
# (their maintainer scripts are dropped in finish_packages.cmake).
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/triggers)
set(CPACK_DEBIAN_BRANTOR_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/triggers)

set(CPACK_DEBIAN_LIBRARIES_PACKAGE_NAME libquasel1)
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_MODULEFILE_PACKAGE_NAME libquasel-data)
set(CPACK_DEBIAN_MODULEFILE_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_MODULEFILE_PACKAGE_ARCHITECTURE all)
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
# The command that says what is wrong with a board comes with the library,
# in a package of its own: a program cannot be Multi-Arch: same.
set(CPACK_DEBIAN_BOARDSTOOL_PACKAGE_NAME brantor-boards)
set(CPACK_DEBIAN_BOARDSTOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_BRANTOR_PACKAGE_RECOMMENDS brantor-boards)

include(CPack)

# Each package's summary, then its long description, whose paragraphs are
# parted by an empty line (CPackDeb indents the lines and turns empty ones
# into " .").
cpack_add_component(Brantor DISPLAY_NAME "Brantor"
  DESCRIPTION "USB board library stand-in that reaches a virtual board or a real display
libBrantor.so.1 offers the calls of the USB board library Brantor (open and
close a board, download an ATF module, run its commands, read) and carries
them over a local socket to vboard, a simulated board with an HD44780
character LCD, in place of a USB device.

With it, programs written for the board, such as Orbelin, run without the
hardware. A boards file can name a real HD44780 display on a USB-serial
adapter as a board instead: the library then runs the module itself.")
cpack_add_component(BoardsTool DISPLAY_NAME "brantor-boards"
  DESCRIPTION "lists the boards of the Brantor board library and what is wrong
brantor-boards reads the boards file of the board library libBrantor.so.1,
which tells a display on a USB-serial adapter from a virtual board, and
lists each board with its device and whether it is there and free, held by
another program, missing, or needs a group (dialout) the user is not in;
each bad line of the file with its number and why.

This package also holds the manual page of the file, boards.conf(5).")
cpack_add_component(ModuleFile DISPLAY_NAME "Quasel module file"
  DESCRIPTION "HD44780 LCD library for a USB board (ATF module)
Quasel drives an HD44780 character LCD wired to a programmable USB board.

This package holds Quasel.atf, the ATF module Quasel downloads into the
board when it attaches. It is the same file on every architecture.")
cpack_add_component(Libraries DISPLAY_NAME "Quasel" DEPENDS Brantor ModuleFile
  DESCRIPTION "HD44780 LCD library for a USB board (runtime)
Quasel drives an HD44780 character LCD (such as a 20x2 display) wired to a
programmable USB board, through the board library Brantor. Its nine C
functions attach and detach the ATF module, initialise the display, write
instructions and characters, read the status and the data, select the
port and write strings.

This package holds the shared library libQuasel.so.1.")
cpack_add_component(Development DISPLAY_NAME "Quasel development files" DEPENDS Libraries Brantor
  DESCRIPTION "HD44780 LCD library for a USB board (development files)
Quasel drives an HD44780 character LCD wired to a programmable USB board,
through the board library Brantor.

This package holds what programs using Quasel are built with: the headers
lcd_api.h and brantor.h, the pkg-config files quasel and brantor, the
CMake package for find_package(Quasel CONFIG), the static libraries, the
reference pages (quasel(3)) and examples.")
cpack_add_component(Orbelin DISPLAY_NAME "Orbelin" DEPENDS Libraries Brantor
  DESCRIPTION "clock and text on a USB character LCD
Orbelin is a small window that keeps the date and time on line 1 of an
HD44780 character LCD behind a USB board, rewritten every second, and puts
the text typed into its edit box on line 2.

Its texts are in Japanese. With the vboard package it runs on a virtual
board.")
cpack_add_component(VBoard DISPLAY_NAME "vboard"
  DESCRIPTION "virtual USB LCD board for trying programs without hardware
While vboard runs, a simulated USB board with an HD44780 character LCD is
plugged in: programs using the board library stand-in libBrantor reach it
as they would reach the real board. It draws the display in the terminal
and, on a desktop, in a window.

It models the controller faithfully (busy times, address wraps, shifts,
CGRAM, the character ROM) and can print or trace what programs do.")

# Documents every Debian package carries (the packages are native: the
# changelog is changelog.gz).
set(doc_names Libraries libquasel1 ModuleFile libquasel-data Brantor libbrantor1 Development libquasel-dev Orbelin orbelin VBoard vboard BoardsTool brantor-boards)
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
