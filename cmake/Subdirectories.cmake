# orbelin_add_child_directories(): adds every folder of the current source
# directory that has a CMakeLists.txt, in name order, so a new group of tests
# or benchmarks needs no edit of its parent.
function(orbelin_add_child_directories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
