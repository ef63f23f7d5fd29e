# Where programs and libraries look for the project's own libraries.
#
# They are linked once, with the search path an install keeps: relative to
# their own file ($ORIGIN), which holds in the build tree (bin/ beside lib/)
# as in an install, even a moved one. Nothing is rewritten at install time,
# so no path is padded for rewriting either: such padding is empty entries,
# and an empty entry makes the loader search the current directory. Test
# programs and benchmarks, which are not installed, keep the build tree's
# absolute paths (tests/ and bench/ turn this off).
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib")
if(NOT CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  list(APPEND CMAKE_INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endif()

# In the system's library directory an install needs no search path (nor
# wants one, in a package): orbelin_strip_installed_rpaths(), called after
# the last install rule, removes it from every program and library installed.
function(orbelin_strip_installed_rpaths)
  if(NOT "${CMAKE_INSTALL_FULL_LIBDIR}" IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
    return()
  endif()
  install(CODE [[
    foreach(installed IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      set(file "$ENV{DESTDIR}${installed}")
      if(NOT IS_SYMLINK "${file}" AND EXISTS "${file}")
        file(READ "${file}" magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46")
          file(RPATH_REMOVE FILE "${file}")
        endif()
      endif()
    endforeach()
  ]])
endfunction()
