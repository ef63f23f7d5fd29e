// A stream of vboard's output on Windows: UTF-8 bytes as they are, and a
// console told to follow the frame's escape codes (the text itself goes to
// it through WriteText, os/text_output.h).
#pragma once

#include <cstdio>

namespace board_os {

// Prepares `out` and returns whether it is a console, where the display's
// frame is drawn. Anything else (pipe, file) gets the bytes unchanged, with
// no CR added before LF.
bool PrepareOutput(std::FILE *out);

} // namespace board_os
