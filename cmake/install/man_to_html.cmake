# cmake -DMANDOC=mandoc -DPAGE=filled.3 -DOUT=page.html -P man_to_html.cmake
# One reference page as HTML. A page that only sources another
# (".so man3/ATF_LCDAttach.3") becomes a link to that page's HTML file.
file(STRINGS ${PAGE} first LIMIT_COUNT 1)
if(first MATCHES "^\\.so man[0-9]/([A-Za-z0-9_]+)\\.[0-9]$")
  get_filename_component(name ${PAGE} NAME_WE)
  set(target ${CMAKE_MATCH_1}.html)
  file(WRITE ${OUT} "<!DOCTYPE html>
<html>
<head>
  <meta charset=\"utf-8\"/>
  <meta http-equiv=\"refresh\" content=\"0; url=${target}\"/>
  <title>${name}(3)</title>
</head>
<body><p>${name} is described in <a href=\"${target}\">${CMAKE_MATCH_1}(3)</a>.</p></body>
</html>
")
  return()
endif()
execute_process(COMMAND ${MANDOC} -Thtml -Wwarning,stop ${PAGE} OUTPUT_FILE ${OUT} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "mandoc ${PAGE}: ${err}")
endif()
