# cmake -DOBJDUMP=... -DDIR=dir -P dll_search.cmake
# Every program and DLL under DIR imports only DLLs of Windows itself, which
# the loader takes from the system folder before it looks anywhere else, or
# DLLs that lie beside it, which the loader takes from the program's folder
# first. Anything else would be searched for in the current directory and
# on PATH (a C or C++ runtime DLL that is not linked in, say).
cmake_minimum_required(VERSION 3.20)
set(system_dlls advapi32 comctl32 comdlg32 gdi32 imm32 kernel32 msvcrt ntdll ole32 oleaut32
                shell32 user32 version winmm ws2_32 wsock32)
# The Wine prefixes in the build tree hold Windows itself: not looked into;
# nor is the archive test's unpacked archive, whose bin/ waits for the board
# maker's Brantor.dll by design (its README says to copy it there).
execute_process(COMMAND find ${DIR} -name "wine-prefix*" -prune -o -name CMakeFiles -prune
                        -o -path "*/archive/work" -prune
                        -o -type f ( -iname "*.exe" -o -iname "*.dll" ) -print
  OUTPUT_VARIABLE binaries OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REPLACE "\n" ";" binaries "${binaries}")
set(count 0)
set(problems)
foreach(binary IN LISTS binaries)
  execute_process(COMMAND ${OBJDUMP} -p ${binary} OUTPUT_VARIABLE dump RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    continue() # not a PE file
  endif()
  math(EXPR count "${count} + 1")
  get_filename_component(folder ${binary} DIRECTORY)
  file(GLOB beside RELATIVE ${folder} ${folder}/*.dll)
  string(TOLOWER "${beside}" beside)
  string(REGEX MATCHALL "DLL Name: [^\n ]+" lines "${dump}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "DLL Name: " "" name "${line}")
    string(TOLOWER "${name}" name)
    string(REGEX REPLACE "\\.dll$" "" stem "${name}")
    if(NOT stem IN_LIST system_dlls AND NOT name IN_LIST beside)
      list(APPEND problems "${binary} imports ${name}, which is neither Windows' own nor beside it")
    endif()
  endforeach()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no program or DLL under ${DIR}")
endif()
if(problems)
  list(JOIN problems "\n  " problems)
  message(FATAL_ERROR "DLLs found only through the search path:\n  ${problems}")
endif()
message(STATUS "${count} programs and DLLs: every import is Windows' own or beside its importer")
