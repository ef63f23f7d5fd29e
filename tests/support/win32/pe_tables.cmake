# cmake -DOBJDUMP=... -DBINARY=file -DIMPORTS=a.dll,b.dll [-DEXPORTS=f,g,...]
#       [-DNAMES_FROM=a.dll -DNAMES=f,g,...] -P pe_tables.cmake
#
# Reads a Windows binary's tables with objdump -p and fails unless it imports
# from exactly the DLLs IMPORTS (compared without regard to case, as Windows
# does), exports exactly EXPORTS (when given; "NONE" for an empty table), and
# imports from NAMES_FROM exactly the names NAMES.
string(REPLACE "," ";" IMPORTS "${IMPORTS}")
foreach(list EXPORTS NAMES)
  if(DEFINED ${list})
    string(REPLACE "," ";" ${list} "${${list}}")
  endif()
endforeach()
execute_process(COMMAND ${OBJDUMP} -p ${BINARY} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${BINARY} failed (${rc})")
endif()

function(compare what expected actual)
  list(SORT expected)
  list(SORT actual)
  if(NOT expected STREQUAL actual)
    message(FATAL_ERROR "${BINARY}: ${what}\n  expected: ${expected}\n  found:    ${actual}")
  endif()
  message(STATUS "${what}: ${actual}")
endfunction()

# Imports: one "DLL Name: X" line per imported DLL.
string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
set(imports)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "DLL Name: ([^\n ]+).*" "\\1" name "${line}")
  string(TOLOWER "${name}" name)
  list(APPEND imports ${name})
endforeach()
string(TOLOWER "${IMPORTS}" expected_imports)
compare("imported DLLs" "${expected_imports}" "${imports}")

# Exports: the lines "\t[   N] name" of the name pointer table.
if(DEFINED EXPORTS)
  set(exports)
  string(FIND "${dump}" "[Ordinal/Name Pointer] Table" at)
  if(at GREATER -1)
    string(SUBSTRING "${dump}" ${at} -1 table)
    string(REGEX MATCH "Table\n(\t\\[ *[0-9]+\\] [^\n]+\n)+" table "${table}")
    string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]+" entries "${table}")
    foreach(entry IN LISTS entries)
      string(REGEX REPLACE "^\t\\[ *[0-9]+\\] " "" name "${entry}")
      list(APPEND exports ${name})
    endforeach()
  endif()
  if(EXPORTS STREQUAL "NONE")
    set(EXPORTS "")
  endif()
  compare("exported names" "${EXPORTS}" "${exports}")
endif()

# Names imported from one DLL: the lines after its "DLL Name:" up to the
# next blank line, "\t<vma>\t<hint>  <name>".
if(DEFINED NAMES_FROM)
  string(TOLOWER "${dump}" lower_dump)
  string(TOLOWER "DLL Name: ${NAMES_FROM}\n" heading)
  string(FIND "${lower_dump}" "${heading}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${BINARY}: imports nothing from ${NAMES_FROM}")
  endif()
  string(SUBSTRING "${dump}" ${at} -1 block)
  string(FIND "${block}" "\n\n" end)
  string(SUBSTRING "${block}" 0 ${end} block)
  string(REGEX MATCHALL "\n\t[0-9a-f]+\t +[0-9]+ +[^\n]+" entries "${block}")
  set(names)
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^\n\t[0-9a-f]+\t +[0-9]+ +" "" name "${entry}")
    list(APPEND names ${name})
  endforeach()
  compare("names imported from ${NAMES_FROM}" "${NAMES}" "${names}")
endif()
