# cmake -DBUILD=dir -DPREFIX=dir -DEXPECTED=a,b,... -P install_layout.cmake
# Installs BUILD into a fresh PREFIX and fails unless exactly the files
# EXPECTED (relative to PREFIX) are there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} failed (${rc})")
endif()
file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
string(REPLACE "," ";" EXPECTED "${EXPECTED}")
list(SORT found)
list(SORT EXPECTED)
if(NOT found STREQUAL EXPECTED)
  message(FATAL_ERROR "installed files\n  expected: ${EXPECTED}\n  found:    ${found}")
endif()
message(STATUS "installed: ${found}")
file(REMOVE_RECURSE ${PREFIX})
