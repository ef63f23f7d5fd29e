# orbelin_export_table(<PREFIX> TABLE <file> DLL <name.dll> SONAME <soname>
#                      PACKAGE <deb> DEV_PACKAGE <deb>):
# a library's one list of exports (<file>: lines "NAME ARGUMENT-BYTES
# VERSION", # comments) and what the build makes from it, in
# ${PROJECT_BINARY_DIR}/exports/:
#   <name>.def                 the module-definition file for this target
#                              architecture (NAME@BYTES on 32-bit x86, where
#                              the import library maps the decorated symbols
#                              to the undecorated export; NAME on x64)
#   <name>.map                 the version script: these names global, the
#                              rest local
#   debian/<deb>.symbols       the Debian symbols file of the library package
# and sets <PREFIX>_EXPORT_NAMES (the names, in the table's order),
# <PREFIX>_DEF and <PREFIX>_VERSION_SCRIPT (the files' paths).
set(ORBELIN_EXPORTS_DIR ${PROJECT_BINARY_DIR}/exports)
set(ORBELIN_DEBIAN_SYMBOLS_DIR ${ORBELIN_EXPORTS_DIR}/debian)

function(orbelin_export_table prefix)
  cmake_parse_arguments(E "" "TABLE;DLL;SONAME;PACKAGE;DEV_PACKAGE" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${E_TABLE})
  file(STRINGS ${E_TABLE} lines)
  get_filename_component(table_name ${E_TABLE} NAME)
  get_filename_component(name ${E_TABLE} NAME_WE)
  set(names)
  set(def "; Made by the build from ${table_name}; change that table, not this file.\nLIBRARY ${E_DLL}\nEXPORTS\n")
  set(map "/* Made by the build from ${table_name}: exactly these names leave the library. */\n{\n\tglobal:\n")
  set(symbols)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+([0-9]+)[ \t]+([0-9.]+)[ \t]*$")
      message(FATAL_ERROR "${E_TABLE}: not \"NAME ARGUMENT-BYTES VERSION\": ${line}")
    endif()
    set(export ${CMAKE_MATCH_1})
    list(APPEND names ${export})
    if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND WIN32)
      string(APPEND def "\t${export}@${CMAKE_MATCH_2}\n")
    else()
      string(APPEND def "\t${export}\n")
    endif()
    string(APPEND map "\t\t${export};\n")
    list(APPEND symbols " ${export}@Base ${CMAKE_MATCH_3}")
  endforeach()
  string(APPEND map "\tlocal:\n\t\t*;\n};\n")
  # dpkg-gensymbols writes the names sorted; the template is kept the same.
  list(SORT symbols)
  list(JOIN symbols "\n" symbol_lines)
  file(CONFIGURE OUTPUT ${ORBELIN_EXPORTS_DIR}/${name}.def CONTENT "${def}" @ONLY)
  file(CONFIGURE OUTPUT ${ORBELIN_EXPORTS_DIR}/${name}.map CONTENT "${map}" @ONLY)
  file(CONFIGURE OUTPUT ${ORBELIN_DEBIAN_SYMBOLS_DIR}/${E_PACKAGE}.symbols
       CONTENT "${E_SONAME} ${E_PACKAGE} #MINVER#\n* Build-Depends-Package: ${E_DEV_PACKAGE}\n${symbol_lines}\n" @ONLY)
  set(${prefix}_EXPORT_NAMES ${names} PARENT_SCOPE)
  set(${prefix}_DEF ${ORBELIN_EXPORTS_DIR}/${name}.def PARENT_SCOPE)
  set(${prefix}_VERSION_SCRIPT ${ORBELIN_EXPORTS_DIR}/${name}.map PARENT_SCOPE)
endfunction()
