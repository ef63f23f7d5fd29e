// Writing UTF-8 text to a standard stream so that it reads right wherever
// the stream goes: unchanged bytes to a pipe, a file or a Unix terminal;
// the same characters to a Windows console (whose own code page may be
// anything), escape codes included. posix/text_output.cpp and
// win32/console_output.cpp implement it.
#pragma once

#include <cstdio>
#include <string_view>

namespace board_os {

// Prepares `out` (Windows: a console told to follow the frame's escape
// codes, anything else given the bytes unchanged, with no CR added before
// LF) and returns whether it is a terminal, where the display's frame is
// drawn.
bool PrepareOutput(std::FILE *out);

void WriteText(std::FILE *out, std::string_view utf8);

// Moves the cursor up `lines` lines to the start of the line and clears
// from there to the end of the screen, for redrawing what was written.
void EraseLinesAbove(std::FILE *out, int lines);

} // namespace board_os
