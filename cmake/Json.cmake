# nlohmann_json::nlohmann_json for the board and its tests. Debian's JSON
# library is headers only, in /usr/include, where a cross build must not
# look (the host's C headers are there too): there its one folder is linked
# into the build tree and included from there.
if(CMAKE_CROSSCOMPILING)
  find_path(NLOHMANN_JSON_PARENT nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(json_include ${PROJECT_BINARY_DIR}/json_include)
  file(MAKE_DIRECTORY ${json_include})
  file(CREATE_LINK ${NLOHMANN_JSON_PARENT}/nlohmann ${json_include}/nlohmann SYMBOLIC)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${json_include})
else()
  find_package(nlohmann_json 3.2 REQUIRED)
endif()
