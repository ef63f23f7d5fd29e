# CPack post-build script: what CPack's DEB generator cannot say itself, put
# into each package it made (unpacked with dpkg-deb -R, packed again):
#  - no maintainer scripts: the shared library packages refresh the linker
#    cache through their ldconfig trigger alone, so removing one leaves
#    nothing behind to purge;
#  - Multi-Arch: same on the library packages (and their debug symbols),
#    foreign on the architecture-independent module file package;
#  - a symbols file for each shared library package, checked against the
#    library in it by dpkg-gensymbols: any change of its exports fails here;
#  - in the -dbgsym packages, debug files that are not executable and, for
#    the documents, a link to those of the package they belong to (as Debian
#    has it);
#  - md5sums listing the files by their paths in the package.
# Set by DebianPackage.cmake: CPACK_ORBELIN_MULTIARCH_SAME,
# CPACK_ORBELIN_MULTIARCH_FOREIGN, CPACK_ORBELIN_SYMBOLS_DIR, CPACK_ORBELIN_VERSION.

cmake_policy(VERSION 3.20)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}:\n${out}")
  endif()
endfunction()

function(control_field deb field out_var)
  execute_process(COMMAND dpkg-deb -f ${deb} ${field} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${out_var} "${value}" PARENT_SCOPE)
endfunction()

# The Multi-Arch value of package `name` (a -dbgsym package follows its own).
function(multiarch_of name out_var)
  string(REGEX REPLACE "-dbgsym$" "" base "${name}")
  if(base IN_LIST CPACK_ORBELIN_MULTIARCH_SAME)
    set(${out_var} same PARENT_SCOPE)
  elseif(name IN_LIST CPACK_ORBELIN_MULTIARCH_FOREIGN)
    set(${out_var} foreign PARENT_SCOPE)
  else()
    set(${out_var} "" PARENT_SCOPE)
  endif()
endfunction()

function(add_multiarch tree value)
  file(READ ${tree}/DEBIAN/control control)
  string(STRIP "${control}" control)
  file(WRITE ${tree}/DEBIAN/control "${control}\nMulti-Arch: ${value}\n")
endfunction()

function(add_symbols tree name)
  set(template ${CPACK_ORBELIN_SYMBOLS_DIR}/${name}.symbols)
  if(NOT EXISTS ${template})
    return()
  endif()
  run(dpkg-gensymbols -c4 -q -p${name} -v${CPACK_ORBELIN_VERSION} -P${tree} -I${template} -O${tree}/DEBIAN/symbols)
  file(CHMOD ${tree}/DEBIAN/symbols PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

function(finish_dbgsym tree name)
  file(GLOB_RECURSE debug_files ${tree}/usr/lib/debug/*)
  foreach(f IN LISTS debug_files)
    file(CHMOD ${f} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
  string(REGEX REPLACE "-dbgsym$" "" base "${name}")
  file(MAKE_DIRECTORY ${tree}/usr/share/doc)
  file(CREATE_LINK ${base} ${tree}/usr/share/doc/${name} SYMBOLIC)
endfunction()

function(write_md5sums tree)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/*)
  list(FILTER files EXCLUDE REGEX "^DEBIAN/")
  list(SORT files)
  set(sums "")
  foreach(f IN LISTS files)
    if(NOT IS_SYMLINK ${tree}/${f})
      file(MD5 ${tree}/${f} sum)
      string(APPEND sums "${sum}  ${f}\n")
    endif()
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${sums}")
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  control_field(${deb} Package name)
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  run(dpkg-deb -R ${deb} ${tree})
  file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
  multiarch_of(${name} multiarch)
  if(multiarch)
    add_multiarch(${tree} ${multiarch})
  endif()
  add_symbols(${tree} ${name})
  if(name MATCHES "-dbgsym$")
    finish_dbgsym(${tree} ${name})
  endif()
  write_md5sums(${tree})
  run(dpkg-deb --root-owner-group -b ${tree} ${deb})
  file(REMOVE_RECURSE ${tree})
endforeach()
