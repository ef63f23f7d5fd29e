# 64-bit Windows (x64), cross-compiled with mingw-w64: cmake --preset windows-x64
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
