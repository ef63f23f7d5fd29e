# Runs when Quasel is installed: writes quasel.pc and brantor.pc with the
# prefix line that fits where they land. For /usr the prefix is written out,
# so that pkg-config, which leaves out the system's own -I and -L, gives
# plain -lQuasel -lBrantor; anywhere else it is found from the file's own
# place, so that an install moved elsewhere still works.
# Needs pc_names, pc_sources (the filled-in .pc.in files), pc_dir and pc_to_prefix.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" OR CMAKE_INSTALL_PREFIX STREQUAL "/usr/")
  set(QUASEL_PC_PREFIX /usr)
else()
  set(QUASEL_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
endif()
foreach(pc IN LISTS pc_names)
  configure_file(${pc_sources}/${pc}.pc.in ${pc_sources}/for-install/${pc}.pc @ONLY)
  file(INSTALL ${pc_sources}/for-install/${pc}.pc DESTINATION ${CMAKE_INSTALL_PREFIX}/${pc_dir})
endforeach()
