# Windows programs built here run under Wine: CTest and custom commands go
# through tests/wine/wine-run, which runs them in one Wine prefix per build
# folder (ORBELIN_WINE_PREFIX, made on first use) with code page 932, one
# wineserver kept alive across tests, and a private Xvfb display.
#
# For a test of your own: add_test() with a built .exe needs only
# FIXTURES_REQUIRED Wine (the prefix's server and display start before it
# and end after the last such test; tests/CMakeLists.txt). A script that runs
# Windows programs itself gets the command from orbelin_wine_command(<var>)
# and calls "$wine_run" PREFIX program.exe args...; "$wine_run" PREFIX
# --display gives the X display for xdotool and screenshots.
if(NOT CMAKE_HOST_UNIX)
  return()
endif()
find_program(ORBELIN_WINE wine)
if(NOT ORBELIN_WINE)
  message(WARNING "wine not found: the Windows tests cannot run (scripts/deps installs it)")
endif()

set(ORBELIN_WINE_RUN ${PROJECT_SOURCE_DIR}/tests/wine/wine-run)
set(ORBELIN_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ORBELIN_WINE_RUN} ${ORBELIN_WINE_PREFIX})

function(orbelin_wine_command out)
  set(${out} ${ORBELIN_WINE_RUN} ${ORBELIN_WINE_PREFIX} PARENT_SCOPE)
endfunction()
