// The Japanese character ROM A00: which Unicode text shows a character code.
#pragma once

#include <cstdint>
#include <string_view>

namespace hd44780 {

// Codes 0x00-0x0F show the user-defined CGRAM characters.
constexpr bool IsCgramCode(uint8_t code) { return code < 0x10; }

// The UTF-8 text for `code` under ROM A00: one character (two code points
// for E9 "⁻¹" and F8 "x̄"); a space for the blank codes. For CGRAM codes it
// gives the placeholder kCgramPlaceholder; a picture renders those from CGRAM.
std::string_view RomA00Utf8(uint8_t code);

// How many terminal columns RomA00Utf8(code) takes: 2 for the kanji
// FA-FC (wide characters) and for E9 (two code points), else 1.
int RomA00Columns(uint8_t code);

// What text views show in place of a user-defined character.
inline constexpr std::string_view kCgramPlaceholder = "\u25a1";

} // namespace hd44780
