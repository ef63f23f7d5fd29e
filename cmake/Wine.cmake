# Windows programs built here run under Wine: CTest, custom commands and
# gtest_discover_tests go through tests/wine/wine-run, which runs them in one
# Wine prefix per build folder (ORBELIN_WINE_PREFIX, made on first use) with
# code page 932. Tests that open windows also use tests/wine/with-xvfb.
#
# For a test of your own: add_test() with a built .exe needs nothing more;
# a script that runs Windows programs itself gets ORBELIN_WINE_RUN and
# ORBELIN_WINE_PREFIX (or orbelin_wine_command(<out-var>)) and calls
#   "${ORBELIN_WINE_RUN}" "${ORBELIN_WINE_PREFIX}" program.exe args...
# Every such test should carry FIXTURES_REQUIRED WineServer, so the prefix's
# wineserver stops once the last of them is done (tests/CMakeLists.txt).
if(NOT CMAKE_HOST_UNIX)
  return()
endif()
find_program(ORBELIN_WINE wine)
if(NOT ORBELIN_WINE)
  message(WARNING "wine not found: the Windows tests cannot run (scripts/deps installs it)")
endif()

set(ORBELIN_WINE_RUN ${PROJECT_SOURCE_DIR}/tests/wine/wine-run)
set(ORBELIN_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
set(ORBELIN_WITH_XVFB ${PROJECT_SOURCE_DIR}/tests/wine/with-xvfb)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ORBELIN_WINE_RUN} ${ORBELIN_WINE_PREFIX})

function(orbelin_wine_command out)
  set(${out} ${ORBELIN_WINE_RUN} ${ORBELIN_WINE_PREFIX} PARENT_SCOPE)
endfunction()
