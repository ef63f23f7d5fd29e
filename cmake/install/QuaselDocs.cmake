# What a program's developer reads beside the headers: the reference pages
# of section 3 (quasel(3) and one per function; on Windows as HTML in doc/)
# and the example programs (examples/), all part of the development files.
if(WIN32)
  set(QUASEL_INSTALL_EXAMPLESDIR examples)
else()
  set(QUASEL_INSTALL_EXAMPLESDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/libquasel-dev/examples)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${QUASEL_INSTALL_EXAMPLESDIR}
        COMPONENT Development)

# The release history (NEWS) and, in the -dev package, a README that says
# where to read on; the Windows archive has NEWS.txt beside its README.txt.
if(WIN32)
  configure_file(${PROJECT_SOURCE_DIR}/NEWS ${PROJECT_BINARY_DIR}/archive/NEWS.txt NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/archive/NEWS.txt DESTINATION . COMPONENT Development)
else()
  set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/libquasel-dev)
  set(news ${PROJECT_BINARY_DIR}/doc/NEWS.gz)
  add_custom_command(OUTPUT ${news}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/NEWS > ${news}
    DEPENDS ${PROJECT_SOURCE_DIR}/NEWS COMMENT "Compressing NEWS")
  add_custom_target(quasel_news ALL DEPENDS ${news})
  install(FILES ${news} ${PROJECT_SOURCE_DIR}/docs/libquasel-dev/README DESTINATION ${doc_dir} COMPONENT Development)
endif()

# The reference pages are written from the public headers' doc comments
# (header_man_pages.cmake): the top comment gives the overview page, each
# function's comment its own page. A header's pages are known from its
# comments when CMake configures, so a function added to it reconfigures.
set(quasel_reference_headers ${PROJECT_SOURCE_DIR}/lcdlib/lcd_api.h ${PROJECT_SOURCE_DIR}/board/brantor.h)
set(man3_dir ${PROJECT_BINARY_DIR}/man3)
string(TIMESTAMP reference_date "%Y-%m-%d" UTC) # SOURCE_DATE_EPOCH when set
set(quasel_pages)
foreach(header IN LISTS quasel_reference_headers)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  file(READ ${header} header_text)
  string(REGEX MATCHALL "/\\*\\*\n \\* [A-Z][A-Za-z0-9_]+ - |\n \\* @page [a-z_]+ " names "${header_text}")
  set(header_pages)
  foreach(name IN LISTS names)
    string(REGEX MATCH "([A-Za-z0-9_]+) (- )?$" name "${name}")
    list(APPEND header_pages ${man3_dir}/${CMAKE_MATCH_1}.3)
  endforeach()
  add_custom_command(OUTPUT ${header_pages}
    COMMAND ${CMAKE_COMMAND} -DHEADER=${header} -DOUT_DIR=${man3_dir} -DVERSION=${PROJECT_VERSION}
            -DDATE=${reference_date} -P ${CMAKE_CURRENT_LIST_DIR}/header_man_pages.cmake
    DEPENDS ${header} ${CMAKE_CURRENT_LIST_DIR}/header_man_pages.cmake
    COMMENT "Writing the reference pages of ${header}" VERBATIM)
  list(APPEND quasel_pages ${header_pages})
endforeach()
if(NOT WIN32)
  set(compressed_pages)
  foreach(page IN LISTS quasel_pages)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND gzip -9n -c ${page} > ${page}.gz
      DEPENDS ${page} COMMENT "Compressing ${page}")
    list(APPEND compressed_pages ${page}.gz)
  endforeach()
  # One target builds the pages and what is made of them, so that no two write a page at once.
  add_custom_target(quasel_reference ALL DEPENDS ${compressed_pages})
  install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT Development)
  return()
endif()

# Windows: each page as doc/NAME.html (mandoc), with index.html naming them all.
find_program(ORBELIN_MANDOC mandoc REQUIRED)
set(html_dir ${PROJECT_BINARY_DIR}/doc)
set(html_pages)
set(index_rows)
foreach(page IN LISTS quasel_pages)
  get_filename_component(name ${page} NAME_WE)
  set(filled ${page})
  add_custom_command(OUTPUT ${html_dir}/${name}.html
    COMMAND ${CMAKE_COMMAND} -DMANDOC=${ORBELIN_MANDOC} -DPAGE=${filled} -DOUT=${html_dir}/${name}.html
            -P ${CMAKE_CURRENT_LIST_DIR}/man_to_html.cmake
    DEPENDS ${filled} ${CMAKE_CURRENT_LIST_DIR}/man_to_html.cmake
    COMMENT "Writing ${name}.html" VERBATIM)
  list(APPEND html_pages ${html_dir}/${name}.html)
  string(APPEND index_rows "  <li><a href=\"${name}.html\">${name}(3)</a></li>\n")
endforeach()
file(WRITE ${html_dir}/index.html.in "<!DOCTYPE html>
<html>
<head>
  <meta charset=\"utf-8\"/>
  <title>Quasel @PROJECT_VERSION@: reference</title>
</head>
<body>
<h1>Quasel @PROJECT_VERSION@: reference</h1>
<p>Start with <a href=\"quasel.html\">quasel(3)</a>: the sequence of calls and a complete program.</p>
<ul>
${index_rows}</ul>
</body>
</html>
")
configure_file(${html_dir}/index.html.in ${html_dir}/index.html @ONLY)
add_custom_target(quasel_reference ALL DEPENDS ${html_pages})
install(FILES ${html_pages} ${html_dir}/index.html DESTINATION doc COMPONENT Development)
