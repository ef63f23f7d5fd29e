# CPack pre-build script: a Debian package's programs and libraries carry no
# RPATH (the libraries sit in the system's library directory), whatever the
# build tree was configured for.
file(GLOB_RECURSE candidates LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS candidates)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    file(RPATH_REMOVE FILE "${file}")
  endif()
endforeach()
