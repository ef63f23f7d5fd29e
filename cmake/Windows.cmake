# Windows builds (mingw-w64): module-definition files, import libraries,
# the install layout and a test of a binary's tables.

# cmake --install gives an SDK folder: bin/ Quasel.dll and Quasel.atf,
# lib/ the import libraries, include/ the headers, and the board stand-in
# (its Brantor.dll and vboard.exe) in a folder of its own, so that someone
# with the real board copies only Quasel beside the maker's Brantor.dll.
set(ORBELIN_INSTALL_STANDIN_DIR stand-in)
#
# The project's .def files list every function with its __stdcall
# decoration (BRT_Open@4), because the 32-bit import library needs it: a
# caller compiled for __stdcall asks for _BRT_Open@4, which the import
# library maps to the undecorated name BRT_Open in the DLL. 64-bit Windows has
# one calling convention and no decoration, so there the @N are dropped.

# orbelin_windows_def(<def> <out-var>): the def file as this target
# architecture takes it (the file itself on x86, a copy without @N on x64).
function(orbelin_windows_def def out)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(${out} ${def} PARENT_SCOPE)
    return()
  endif()
  file(READ ${def} text)
  string(REGEX REPLACE "@[0-9]+" "" text "${text}")
  get_filename_component(name ${def} NAME)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/x64/${name})
  file(CONFIGURE OUTPUT ${copy} CONTENT "${text}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  set(${out} ${copy} PARENT_SCOPE)
endfunction()

# orbelin_dlltool_args(<def> <dll-name> <implib> <out-var>): the command
# that writes the import library <implib> of <dll-name> from <def>. The
# symbols keep their decoration and the DLL is asked for the undecorated
# names (-k). llvm-dlltool writes the short import format, which GNU ld and
# MSVC-style linkers (link.exe, lld-link) both take, the 32-bit ones with
# their default /safeseh too; GNU dlltool's archives only GNU ld takes.
find_program(ORBELIN_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14)
if(NOT ORBELIN_LLVM_DLLTOOL)
  message(WARNING "llvm-dlltool not found: the import libraries are GNU dlltool's, "
          "which MSVC-style linkers refuse on 32-bit (scripts/deps installs llvm)")
endif()
function(orbelin_dlltool_args def dll implib out)
  orbelin_windows_def(${def} arch_def)
  if(ORBELIN_LLVM_DLLTOOL)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(machine i386)
    else()
      set(machine i386:x86-64)
    endif()
    set(${out} ${ORBELIN_LLVM_DLLTOOL} -m ${machine} -d ${arch_def} -D ${dll} -l ${implib} -k PARENT_SCOPE)
  else()
    set(${out} ${MINGW_DLLTOOL} --input-def ${arch_def} --dllname ${dll}
        --output-lib ${implib} --kill-at PARENT_SCOPE)
  endif()
endfunction()

# orbelin_windows_dll(<target> DEF <def>): <target> becomes a DLL whose
# export table is exactly <def>'s names, undecorated, and whose import
# library (the target's linker file) is made from the same def.
function(orbelin_windows_dll target)
  cmake_parse_arguments(D "" "DEF" "" ${ARGN})
  orbelin_windows_def(${D_DEF} arch_def)
  target_sources(${target} PRIVATE ${arch_def})
  target_link_options(${target} PRIVATE -Wl,--kill-at -Wl,--no-undefined)
  set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "" IMPORT_SUFFIX ".lib"
    LINK_DEPENDS ${arch_def})
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  orbelin_dlltool_args(${D_DEF} ${name}.dll $<TARGET_LINKER_FILE:${target}> dlltool)
  add_custom_command(TARGET ${target} POST_BUILD COMMAND ${dlltool} VERBATIM)
endfunction()

# Resource scripts are UTF-8 (#pragma code_page(65001) in each, and this).
enable_language(RC)
string(APPEND CMAKE_RC_FLAGS " -c 65001")

# orbelin_pe_tables_test(<name> BINARY <target> IMPORTS <dll>... [EXPORTS <name>...|NONE]
#                        [NAMES_FROM <dll> NAMES <name>...]):
# a test that <target> imports from exactly these DLLs, exports exactly these
# names and imports exactly NAMES from NAMES_FROM (objdump -p;
# tests/support/win32/pe_tables.cmake).
function(orbelin_pe_tables_test name)
  cmake_parse_arguments(P "" "BINARY;NAMES_FROM" "IMPORTS;EXPORTS;NAMES" ${ARGN})
  # The lists travel comma-separated: a ; would split the test's command.
  string(REPLACE ";" "," imports "${P_IMPORTS}")
  string(REPLACE ";" "," exports "${P_EXPORTS}")
  set(args -DOBJDUMP=${MINGW_OBJDUMP} -DBINARY=$<TARGET_FILE:${P_BINARY}> -DIMPORTS=${imports})
  if(P_EXPORTS)
    list(APPEND args -DEXPORTS=${exports})
  endif()
  if(P_NAMES_FROM)
    string(REPLACE ";" "," names "${P_NAMES}")
    list(APPEND args -DNAMES_FROM=${P_NAMES_FROM} -DNAMES=${names})
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} ${args} -P ${PROJECT_SOURCE_DIR}/tests/support/win32/pe_tables.cmake)
  set_tests_properties(${name} PROPERTIES LABELS windows)
endfunction()

# orbelin_copy_beside(<name> DIR <dir> FILES <file>... DEPENDS <target>...):
# a step of every build that copies the files (generator expressions
# welcome) into <dir> when they changed, so a copy is never stale.
function(orbelin_copy_beside name)
  cmake_parse_arguments(C "" "DIR" "FILES;DEPENDS" ${ARGN})
  add_custom_target(${name} ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${C_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${C_FILES} ${C_DIR}
    COMMAND_EXPAND_LISTS VERBATIM)
  if(C_DEPENDS)
    add_dependencies(${name} ${C_DEPENDS})
  endif()
endfunction()
