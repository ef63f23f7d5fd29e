# Included by CTest after the discovered GoogleTest cases: the Qt tests run
# without a display server.
foreach(list IN ITEMS LcdPictureTest_TESTS LcdWindowTest_TESTS)
  if(${list})
    set_tests_properties(${${list}} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
endforeach()
