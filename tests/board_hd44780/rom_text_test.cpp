// Character ROM A00 to Unicode, for the codes the text views must get right.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

#include "hd44780/rom_text.h"

namespace {

struct Glyph {
	uint8_t code;
	const char *utf8;
};

TEST(RomA00, MapsCodesToUnicode)
{
	const Glyph glyphs[] = {
	    {0x41, "A"},       {0x5C, "\u00a5"}, {0x7E, "\u2192"}, {0x7F, "\u2190"}, {0xA1, "\uff61"},
	    {0xB1, "\uff71"},  {0xDF, "\uff9f"}, {0xE0, "\u03b1"}, {0xE4, "\u03bc"}, {0xE9, "\u207b\u00b9"},
	    {0xF8, "x\u0304"}, {0xFA, "\u5343"}, {0xFB, "\u4e07"}, {0xFC, "\u5186"}, {0xFD, "\u00f7"},
	    {0xFE, " "},       {0xFF, "\u2588"}, {0x10, " "},      {0x1F, " "},      {0x80, " "},
	    {0xA0, " "},       {0x20, " "},      {0x7D, "}"},
	};
	for (const Glyph &g : glyphs)
		EXPECT_EQ(hd44780::RomA00Utf8(g.code), g.utf8) << std::hex << int(g.code);
}

TEST(RomA00, UserCharactersShowAPlaceholder)
{
	for (uint8_t code = 0; code < 0x10; ++code) {
		EXPECT_TRUE(hd44780::IsCgramCode(code));
		EXPECT_EQ(hd44780::RomA00Utf8(code), hd44780::kCgramPlaceholder);
	}
	EXPECT_FALSE(hd44780::IsCgramCode(0x10));
}

// The width the terminal frame reckons with is what the C library's
// wcswidth says for the glyph's text.
TEST(RomA00, ColumnsAreTheTerminalWidthOfEveryGlyph)
{
	ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
	for (unsigned code = 0; code < 256; ++code) {
		const std::string text(hd44780::RomA00Utf8(static_cast<uint8_t>(code)));
		std::wstring wide(text.size() + 1, L'\0');
		const std::size_t n = std::mbstowcs(wide.data(), text.c_str(), wide.size());
		ASSERT_NE(n, static_cast<std::size_t>(-1)) << code;
		EXPECT_EQ(hd44780::RomA00Columns(static_cast<uint8_t>(code)), ::wcswidth(wide.c_str(), n)) << std::hex << code;
	}
	std::setlocale(LC_CTYPE, "C");
}

} // namespace
