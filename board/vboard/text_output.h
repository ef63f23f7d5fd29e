// Writing UTF-8 text to a standard stream so that it reads right wherever
// the stream goes: unchanged bytes to a pipe, a file or a Unix terminal;
// the same characters to a Windows console (whose own code page may be
// anything), escape codes included.
#pragma once

#include <cstdio>
#include <string_view>

namespace board_os {

void WriteText(std::FILE *out, std::string_view utf8);

// Moves the cursor up `lines` lines to the start of the line and clears
// from there to the end of the screen, for redrawing what was written.
void EraseLinesAbove(std::FILE *out, int lines);

} // namespace board_os
