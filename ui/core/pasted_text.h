// What a single-line edit keeps of text pasted (or dropped) into it: what
// comes before the first line break (LF, CR or CRLF). Every backend cuts
// pasted text so, as the platform's single-line edit does, and only then
// applies the edit's byte limit to what is kept. Text the program sets is
// not cut.
#pragma once

#include <cstddef>
#include <string_view>

namespace afx_detail {

// Length of the first line of text, in its own units: the index of the
// first '\n' or '\r', or the whole length if it has none.
std::size_t FirstLineLength(std::u16string_view text);
// The same for code-page 932 bytes (CR and LF are never the trail byte of a
// double-byte character there).
std::size_t FirstLineLength(std::string_view text);

} // namespace afx_detail
