# 32-bit Windows (x86), cross-compiled with mingw-w64: cmake --preset windows-x86
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
