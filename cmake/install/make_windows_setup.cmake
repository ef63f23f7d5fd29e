# cmake -P this, from the target `setup` (WindowsSetup.cmake): stages the
# setup's three components from an install of the build folder and runs
# makensis on windows_setup.nsi with their file lists.
#
#   <stage>/SDK/      the whole install, stripped: the same files as the zip
#                     archive (whatever install() rules add follows)
#   <stage>/Orbelin/  Orbelin.exe, Quasel.dll, Quasel.atf, Brantor.dll,
#                     LICENSE.txt and the short README.txt, taken from it
#   <stage>/VBoard/   vboard.exe, taken from it
#
# For each component <C> it writes <stage>/<C>.files.nsh (the File lines)
# and <C>.remove.nsh (a Delete line per file, then an RMDir line per folder,
# deepest first), so the uninstaller removes exactly what the setup put
# there and leaves folders that hold anything else.
# The setup is made again only when a staged file or the script changed
# (STATE_DIR keeps what it was made of; by default <build>/setup).
foreach(var BUILD_DIR SOURCE_DIR STRIP MAKENSIS VERSION ARCH OUTPUT README)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_windows_setup.cmake needs -D${var}=")
  endif()
endforeach()
if(NOT DEFINED STATE_DIR)
  set(STATE_DIR ${BUILD_DIR}/setup)
endif()

# A stage of this run's own: builds that run at once (cpack's preinstall
# step beside a build) do not meet in it.
string(RANDOM LENGTH 8 run)
set(stage ${BUILD_DIR}/setup/stage-${run})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage}/SDK
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed (${rc})")
endif()
# What the setup is made of (before stripping, which stamps the time into
# each file), to skip the rest when nothing changed.
set(script ${CMAKE_CURRENT_LIST_DIR}/windows_setup.nsi)
file(GLOB_RECURSE staged ${stage}/*)
list(SORT staged)
set(manifest "${VERSION} ${ARCH}\n")
foreach(file IN LISTS staged script README CMAKE_CURRENT_LIST_FILE)
  file(SHA256 ${file} hash)
  file(RELATIVE_PATH name ${stage} ${file})
  string(APPEND manifest "${hash} ${name}\n")
endforeach()
set(manifest_file ${STATE_DIR}/manifest.txt)
if(EXISTS ${OUTPUT} AND EXISTS ${manifest_file})
  file(READ ${manifest_file} previous)
  if(previous STREQUAL manifest)
    file(REMOVE_RECURSE ${stage})
    return()
  endif()
endif()

set(CPACK_TEMPORARY_INSTALL_DIRECTORY ${stage}/SDK)
set(CPACK_ORBELIN_STRIP ${STRIP})
include(${CMAKE_CURRENT_LIST_DIR}/strip_windows_binaries.cmake)

file(COPY ${stage}/SDK/bin/Orbelin.exe ${stage}/SDK/bin/Quasel.dll ${stage}/SDK/bin/Quasel.atf
          ${stage}/SDK/stand-in/Brantor.dll ${stage}/SDK/stand-in/brantor-boards.exe ${stage}/SDK/LICENSE.txt ${README}
     DESTINATION ${stage}/Orbelin)
file(COPY ${stage}/SDK/stand-in/vboard.exe DESTINATION ${stage}/VBoard)

# component_lists(<name> <destination below $INSTDIR, or "">)
function(component_lists name below)
  set(root ${stage}/${name})
  set(dest "$INSTDIR")
  if(below)
    set(dest "$INSTDIR\\${below}")
  endif()
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
  file(GLOB_RECURSE dirs LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  list(REMOVE_ITEM dirs ${files})
  list(SORT files)
  set(install "")
  set(remove "")
  set(last_dir "-")
  foreach(file IN LISTS files)
    get_filename_component(dir ${file} DIRECTORY)
    string(REPLACE "/" "\\" win_dir "${dir}")
    string(REPLACE "/" "\\" win_file "${file}")
    if(NOT dir STREQUAL last_dir)
      if(dir)
        string(APPEND install "SetOutPath \"${dest}\\${win_dir}\"\n")
      else()
        string(APPEND install "SetOutPath \"${dest}\"\n")
      endif()
      set(last_dir "${dir}")
    endif()
    string(APPEND install "File \"${root}/${file}\"\n")
    string(APPEND remove "Delete \"${dest}\\${win_file}\"\n")
  endforeach()
  # Deepest first: a folder's subfolders are gone (when empty) before it.
  list(SORT dirs ORDER DESCENDING)
  foreach(dir IN LISTS dirs)
    string(REPLACE "/" "\\" win_dir "${dir}")
    string(APPEND remove "RMDir \"${dest}\\${win_dir}\"\n")
  endforeach()
  if(below)
    string(APPEND remove "RMDir \"${dest}\"\n")
  endif()
  file(WRITE ${stage}/${name}.files.nsh "${install}")
  file(WRITE ${stage}/${name}.remove.nsh "${remove}")
endfunction()
component_lists(Orbelin "")
component_lists(VBoard "")
component_lists(SDK SDK)

execute_process(
  COMMAND ${MAKENSIS} -V2 -WX -INPUTCHARSET UTF8 -DVERSION=${VERSION} -DARCH=${ARCH} -DSTAGE=${stage}
          -DOUTFILE=${OUTPUT}.${run} -DLICENSE=${stage}/Orbelin/LICENSE.txt -DICON=${SOURCE_DIR}/app/res/Orbelin.ico
          ${script}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUTPUT}.${run})
  message(FATAL_ERROR "makensis failed (${rc}); its input is in ${stage}")
endif()
file(RENAME ${OUTPUT}.${run} ${OUTPUT})
file(REMOVE_RECURSE ${stage})
file(WRITE ${manifest_file} "${manifest}")
file(SIZE ${OUTPUT} size)
get_filename_component(name ${OUTPUT} NAME)
message(STATUS "${name}: ${size} bytes")
