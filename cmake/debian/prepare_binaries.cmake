# CPack pre-build script: the programs and libraries of a Debian package carry
# no RPATH (the libraries sit in the system's library directory), whatever
# the build tree was configured for, and none of the sections a package
# strips (.comment, .note). Their debug information goes to the -dbgsym
# packages after this; static libraries lose theirs here, as Debian ships
# them.
file(GLOB_RECURSE candidates LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS candidates)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "213c6172") # "!<ar": a static library
    execute_process(COMMAND strip --strip-debug --remove-section=.comment --remove-section=.note
        --enable-deterministic-archives "${file}"
      RESULT_VARIABLE failed ERROR_VARIABLE why)
    if(failed)
      message(FATAL_ERROR "strip ${file}: ${why}")
    endif()
    continue()
  endif()
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  file(RPATH_REMOVE FILE "${file}")
  execute_process(COMMAND objcopy --remove-section=.comment --remove-section=.note "${file}"
    RESULT_VARIABLE failed ERROR_VARIABLE why)
  if(failed)
    message(FATAL_ERROR "objcopy ${file}: ${why}")
  endif()
endforeach()
