// Conversion between UTF-8 and code page 932 (glibc iconv).
#pragma once

#include <string>
#include <string_view>

namespace afx_detail {

// UTF-8 -> code page 932; characters the code page lacks (and broken UTF-8)
// become '?', one per character.
std::string Utf8ToCp932(std::string_view utf8);
// Code page 932 -> UTF-8; bytes that decode to nothing become '?'.
std::string Cp932ToUtf8(std::string_view cp932);
// Bytes the code point takes in code page 932 (1 or 2; '?' counts 1).
int Cp932Size(char32_t codePoint);

} // namespace afx_detail
