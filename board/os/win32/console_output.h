// A stream of vboard's output on Windows: UTF-8 bytes as they are, and the
// console told to show them as UTF-8 and to follow the frame's escape codes.
#pragma once

#include <cstdio>

namespace board_os {

// Prepares `out` and returns whether it is a console, where the display's
// frame is drawn. Anything else (pipe, file) gets the bytes unchanged, with
// no CR added before LF.
bool PrepareOutput(std::FILE *out);

} // namespace board_os
