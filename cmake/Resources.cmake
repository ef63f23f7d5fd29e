# orbelin_add_resources(target RC script [VERSION_ONLY] [DEPENDS files...])
# On Windows the script is linked into target as the platform's resources.
# Elsewhere it compiles the script with windres into the standard compiled
# format (.res) and embeds it into target (see ui/tools/rc_embed.cpp): the program's
# dialogs, strings and icons for the dialog library, and the version block in
# the section .rsrc.version. VERSION_ONLY embeds just the version block.
# The script's folder and the project's generated headers are on its include
# path; DEPENDS lists what it includes beyond itself (icons, headers).
find_program(ORBELIN_WINDRES NAMES x86_64-w64-mingw32-windres i686-w64-mingw32-windres windres
             DOC "Resource compiler (binutils-mingw-w64)")
find_path(ORBELIN_WINRES_INCLUDE winres.h PATHS /usr/share/mingw-w64/include NO_DEFAULT_PATH
          DOC "Folder of winres.h (mingw-w64-common)")

function(orbelin_add_resources target)
  cmake_parse_arguments(R "VERSION_ONLY" "RC" "DEPENDS" ${ARGN})
  if(WIN32)
    # Windows reads a module's resources itself: the script is linked in
    # (the RC language, windres), all of it.
    get_filename_component(script ${R_RC} ABSOLUTE)
    get_filename_component(folder ${script} DIRECTORY)
    target_sources(${target} PRIVATE ${script})
    # Files the script names (icons) are found beside it.
    target_include_directories(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:${folder}>)
    foreach(file ${R_DEPENDS})
      get_filename_component(file ${file} ABSOLUTE)
      set_property(SOURCE ${script} APPEND PROPERTY OBJECT_DEPENDS ${file})
    endforeach()
    return()
  endif()
  if(NOT ORBELIN_WINDRES OR NOT ORBELIN_WINRES_INCLUDE)
    message(FATAL_ERROR "windres and winres.h are needed (Debian: binutils-mingw-w64 mingw-w64-common; scripts/deps)")
  endif()
  get_filename_component(script ${R_RC} ABSOLUTE)
  get_filename_component(name ${script} NAME_WE)
  get_filename_component(folder ${script} DIRECTORY)
  set(mode)
  set(suffix res)
  if(R_VERSION_ONLY)
    set(mode --version-only)
    set(suffix version)
  endif()
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${name}.res)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}_${suffix}.cpp)
  set(generate ${name}_${suffix}_${PROJECT_NAME})
  string(MAKE_C_IDENTIFIER ${generate} generate)
  # One rule per script and folder; every target that embeds it waits for it.
  if(TARGET ${generate})
    target_sources(${target} PRIVATE ${source})
    add_dependencies(${target} ${generate})
    return()
  endif()
  # The build machine's C preprocessor reads the script, as the Windows
  # headers' resource definitions are plain #define lines.
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${ORBELIN_WINDRES} -O res
            --preprocessor=${CMAKE_C_COMPILER} --preprocessor-arg=-E --preprocessor-arg=-xc
            --preprocessor-arg=-DRC_INVOKED --preprocessor-arg=-D_WIN32
            -I ${folder} -I ${PROJECT_BINARY_DIR}/generated -I ${ORBELIN_WINRES_INCLUDE}
            ${script} ${res}
    DEPENDS ${script} ${R_DEPENDS} ${PROJECT_BINARY_DIR}/generated/project_version.h
    COMMENT "Compiling resources ${name}.rc"
    VERBATIM)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ui_rc_embed ${mode} ${res} ${source}
    DEPENDS ui_rc_embed ${res}
    COMMENT "Embedding resources ${name}.res"
    VERBATIM)
  add_custom_target(${generate} DEPENDS ${source})
  target_sources(${target} PRIVATE ${source})
  add_dependencies(${target} ${generate})
endfunction()
