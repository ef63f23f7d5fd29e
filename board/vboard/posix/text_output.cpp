/*
 * Console output through stdio: a terminal check, raw text and an erasing escape sequence.
 */
#include "text_output.h"

#include <unistd.h>

namespace board_os {

bool PrepareOutput(std::FILE *out) { return ::isatty(::fileno(out)) == 1; }

void WriteText(std::FILE *out, std::string_view utf8) { std::fwrite(utf8.data(), 1, utf8.size(), out); }

// Moves up, returns to column one and clears to the screen's end.
void EraseLinesAbove(std::FILE *out, int lines) { std::fprintf(out, "\x1b[%dA\r\x1b[J", lines); }

} // namespace board_os
