# How other programs find an installed Quasel: a CMake package
# (find_package(Quasel CONFIG) -> Quasel::Quasel, Brantor::Brantor) and, on
# pkg-config files (quasel.pc, brantor.pc; in the Windows archive for
# mingw-w64's pkg-config). Both are relocatable: they
# locate the prefix from where they are installed, so `cmake --install
# --prefix P` and a package in /usr give working files alike (in /usr the
# pkg-config files name /usr itself, for plain flags).
include(CMakePackageConfigHelpers)

set(QUASEL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quasel)

install(EXPORT BrantorTargets NAMESPACE Brantor:: DESTINATION ${QUASEL_INSTALL_CMAKEDIR}
        COMPONENT Development)
install(EXPORT QuaselTargets NAMESPACE Quasel:: DESTINATION ${QUASEL_INSTALL_CMAKEDIR}
        COMPONENT Development)

set(config_dir ${PROJECT_BINARY_DIR}/cmake-package)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuaselConfig.cmake.in
  ${config_dir}/QuaselConfig.cmake
  INSTALL_DESTINATION ${QUASEL_INSTALL_CMAKEDIR}
  PATH_VARS QUASEL_INSTALL_INCLUDEDIR)
# 1.x stays compatible with 1.0: the library's ABI is versioned by SONAME 1.
write_basic_package_version_file(${config_dir}/QuaselConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${config_dir}/QuaselConfig.cmake ${config_dir}/QuaselConfigVersion.cmake
        DESTINATION ${QUASEL_INSTALL_CMAKEDIR} COMPONENT Development)

set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
# From <prefix>/<libdir>/pkgconfig back up to <prefix>.
file(RELATIVE_PATH QUASEL_PC_TO_PREFIX /${pc_dir} /)
string(REGEX REPLACE "/$" "" QUASEL_PC_TO_PREFIX "${QUASEL_PC_TO_PREFIX}")
# Everything but the prefix line is filled in now; that one is written
# when the files are installed (InstallPkgConfig.cmake).
set(QUASEL_PC_PREFIX @QUASEL_PC_PREFIX@)
# A static link needs the C++ runtime; Windows has only the DLLs.
if(WIN32)
  set(QUASEL_PC_LIBS_PRIVATE "")
  set(BRANTOR_PC_LIBS_PRIVATE "")
else()
  set(QUASEL_PC_LIBS_PRIVATE "Libs.private: -lstdc++")
  set(BRANTOR_PC_LIBS_PRIVATE "Libs.private: -lstdc++ -lm -lz")
endif()
# The libraries' pkg-config files (orbelin_c_library ... PKG_CONFIG).
get_property(pc_inputs GLOBAL PROPERTY ORBELIN_PKG_CONFIG_FILES)
set(pc_names)
foreach(input IN LISTS pc_inputs)
  get_filename_component(pc ${input} NAME_WE)
  configure_file(${input} ${config_dir}/${pc}.pc.in @ONLY)
  list(APPEND pc_names ${pc})
endforeach()
install(CODE "
  set(pc_names \"${pc_names}\")
  set(pc_sources \"${config_dir}\")
  set(pc_dir \"${pc_dir}\")
  set(pc_to_prefix \"${QUASEL_PC_TO_PREFIX}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/InstallPkgConfig.cmake\")" COMPONENT Development)
