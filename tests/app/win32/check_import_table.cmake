# cmake -DOBJDUMP=... -DPROGRAM=Orbelin.exe -P check_import_table.cmake:
# fails unless PROGRAM imports Quasel.dll and Brantor.dll and runs in the
# Windows GUI subsystem.
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed: ${result}")
endif()
foreach(dll Quasel.dll Brantor.dll)
  string(FIND "${headers}" "DLL Name: ${dll}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} does not import ${dll}")
  endif()
endforeach()
# Subsystem 2: Windows GUI (3 would be a console program).
if(NOT headers MATCHES "Subsystem[ \t]+0+2[ \t]")
  message(FATAL_ERROR "${PROGRAM} is not a windowed program")
endif()
message(STATUS "${PROGRAM} imports Quasel.dll and Brantor.dll; GUI subsystem")
