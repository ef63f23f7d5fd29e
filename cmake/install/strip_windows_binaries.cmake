# CPack runs this on the staged install before it packs it: every .exe and
# .dll is stripped of symbols and debug sections.
file(GLOB_RECURSE binaries ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.dll)
foreach(binary IN LISTS binaries)
  execute_process(COMMAND ${CPACK_ORBELIN_STRIP} --strip-all ${binary} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CPACK_ORBELIN_STRIP} ${binary} failed (${rc})")
  endif()
endforeach()
