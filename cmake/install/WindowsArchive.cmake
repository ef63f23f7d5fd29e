# `cpack` in a Windows build folder: Quasel-<version>-win32.zip (-win64.zip),
# the install as a folder for Windows developers (cmake/Windows.cmake) with
# the module-definition files, the licence and a README beside it, every
# .exe and .dll stripped.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(QUASEL_ARCHIVE_ARCH win32)
else()
  set(QUASEL_ARCHIVE_ARCH win64)
endif()

# The module-definition files made from the export tables.
install(FILES ${QUASEL_DEF} ${BRANTOR_DEF} DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/archive/LICENSE.txt NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/docs/windows/README.txt ${PROJECT_BINARY_DIR}/archive/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/archive/LICENSE.txt ${PROJECT_BINARY_DIR}/archive/README.txt
        DESTINATION . COMPONENT Development)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Quasel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Quasel-${PROJECT_VERSION}-${QUASEL_ARCHIVE_ARCH})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Programs and DLLs lose their symbols and debug sections (install(FILES)
# copies are stripped as well as targets).
set(CPACK_ORBELIN_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip_windows_binaries.cmake)
include(CPack)
