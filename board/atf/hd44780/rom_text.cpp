#include "rom_text.h"

#include <array>
#include <string>

namespace hd44780 {
namespace {

std::string Utf8(char32_t cp)
{
	std::string out;
	if (cp < 0x80) {
		out += static_cast<char>(cp);
	} else if (cp < 0x800) {
		out += static_cast<char>(0xC0 | (cp >> 6));
		out += static_cast<char>(0x80 | (cp & 0x3F));
	} else {
		out += static_cast<char>(0xE0 | (cp >> 12));
		out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (cp & 0x3F));
	}
	return out;
}

// E0-FF: Greek letters, descender forms, symbols and three kanji. 0 marks
// the two codes that need two code points, and FE, which is blank.
constexpr std::array<char32_t, 32> kHighSymbols = {
    0x03B1, 0x00E4, 0x03B2, 0x03B5, 0x03BC, 0x03C3, 0x03C1, 0x0067, 0x221A, 0,      0x006A,
    0x02E3, 0x00A2, 0x00A3, 0x00F1, 0x00F6, 0x0070, 0x0071, 0x03B8, 0x221E, 0x03A9, 0x00FC,
    0x03A3, 0x03C0, 0,      0x0079, 0x5343, 0x4E07, 0x5186, 0x00F7, 0x0020, 0x2588,
};

std::string GlyphText(unsigned code)
{
	if (code < 0x10)
		return std::string(kCgramPlaceholder);
	if (code == 0x5C)
		return Utf8(0x00A5); // yen sign in place of the backslash
	if (code == 0x7E)
		return Utf8(0x2192);
	if (code == 0x7F)
		return Utf8(0x2190);
	if (code >= 0x20 && code < 0x7E)
		return Utf8(code);
	if (code >= 0xA1 && code <= 0xDF)
		return Utf8(code + 0xFEC0); // half-width katakana, as in code page 932
	if (code == 0xE9)
		return Utf8(0x207B) + Utf8(0x00B9); // superscript minus one
	if (code == 0xF8)
		return "x" + Utf8(0x0304); // x with macron
	if (code >= 0xE0)
		return Utf8(kHighSymbols[code - 0xE0]);
	return " "; // 10-1F, 80-A0
}

const std::array<std::string, 256> &Table()
{
	static const std::array<std::string, 256> table = [] {
		std::array<std::string, 256> t;
		for (unsigned code = 0; code < 256; ++code)
			t[code] = GlyphText(code);
		return t;
	}();
	return table;
}

} // namespace

std::string_view RomA00Utf8(uint8_t code) { return Table()[code]; }

int RomA00Columns(uint8_t code) { return (code >= 0xFA && code <= 0xFC) || code == 0xE9 ? 2 : 1; }

} // namespace hd44780
