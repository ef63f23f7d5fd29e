/*
 * Checks the character patterns: romGlyph() for the built-in characters and characterGlyph(),
 * which takes low codes from CGRAM and others from the ROM. A few glyphs are compared dot by dot
 * with drawings that test::dotsFromRows() turns into GlyphRows. The other codes are swept for
 * rules that hold for whole groups: which codes are blank, which may use the eighth row, and that
 * glyphs do not repeat.
 */
#include "glyph.h"

#include "dot_picture.h"

#include <gtest/gtest.h>

#include <map>

namespace lcdpicture {
namespace {

bool isBlank(const GlyphRows &rows)
{
	for (auto row : rows)
		if (row != 0)
			return false;
	return true;
}

// These codes may have dots in the eighth row; the sweep below demands an empty one from the rest.
bool isDescender(unsigned code) { return code == 0xE7 || code == 0xEA || code == 0xF0 || code == 0xF1 || code == 0xF9; }

// One drawn glyph: eight groups of five characters in rows, '#' for a lit dot. The name serves as
// test name and in messages, so it may hold only letters, digits and underscores.
struct ChartGlyph {
	unsigned code;
	const char *name;
	const char *rows; // as drawn on the chart, top row first
};

void PrintTo(const ChartGlyph &glyph, std::ostream *out) { *out << glyph.name; }

class RomChart : public testing::TestWithParam<ChartGlyph> {};

TEST_P(RomChart, GlyphHasTheDotsOfTheChart)
{
	EXPECT_EQ(romGlyph(static_cast<std::uint8_t>(GetParam().code)), test::dotsFromRows(GetParam().rows));
}

INSTANTIATE_TEST_SUITE_P(A00, RomChart,
                         testing::Values(ChartGlyph{0x5C, "yen", "#...# .#.#. ##### ..#.. ##### ..#.. ..#.. ....."},
                                         ChartGlyph{0xB1, "katakana_a", "##### ....# ..#.# ..##. ..#.. ..#.. .#... ....."},
                                         ChartGlyph{0x7E, "right_arrow", "..... ..#.. ...#. ##### ...#. ..#.. ..... ....."},
                                         ChartGlyph{0x7F, "left_arrow", "..... ..#.. .#... ##### .#... ..#.. ..... ....."},
                                         ChartGlyph{0xFC, "yen_kanji", "##### #.#.# #.#.# ##### #...# #...# #...# ....."},
                                         ChartGlyph{0x41, "latin_A", ".###. #...# #...# #...# ##### #...# #...# ....."},
                                         ChartGlyph{0xE7, "descender_g", "..... ..... .#### #...# #...# .#### ....# .###."}),
                         [](const testing::TestParamInfo<ChartGlyph> &info) { return std::string(info.param.name); });

TEST(RomA00, CodesWithoutAGlyphAreBlank)
{
	// Codes 0x00 to 0x0F are blank here as well, because romGlyph() does not look at CGRAM.
	for (unsigned code = 0x00; code <= 0x20; ++code)
		EXPECT_TRUE(isBlank(romGlyph(static_cast<std::uint8_t>(code)))) << std::hex << code;
	for (unsigned code = 0x80; code <= 0xA0; ++code)
		EXPECT_TRUE(isBlank(romGlyph(static_cast<std::uint8_t>(code)))) << std::hex << code;
	EXPECT_TRUE(isBlank(romGlyph(0xFE)));
}

// Catches a glyph left undrawn, drawn into the cursor row, or pasted twice.
TEST(RomA00, EveryOtherCodeHasItsOwnSevenRowGlyph)
{
	// Keyed by the dots, with the code that first had them as value. When a glyph repeats, emplace
	// inserts nothing and returns the earlier entry, so the message can name both codes. Codes
	// rise, so 0x2D is in the map before 0xB0 comes up.
	std::map<GlyphRows, unsigned> seen;
	for (unsigned code = 0x21; code <= 0xFF; ++code) {
		if ((code >= 0x80 && code <= 0xA0) || code == 0xFE)
			continue;
		const GlyphRows rows = romGlyph(static_cast<std::uint8_t>(code));
		EXPECT_FALSE(isBlank(rows)) << std::hex << code;
		if (!isDescender(code)) {
			EXPECT_EQ(rows[7], 0) << std::hex << code;
		}
		const auto [where, fresh] = seen.emplace(rows, code);
		// The long-vowel mark is the hyphen's dash on the chart.
		const bool hyphenPair = where->second == 0x2D && code == 0xB0;
		EXPECT_TRUE(fresh || hyphenPair) << std::hex << code << " repeats " << where->second;
	}
}

TEST(Cgram, CharacterComesFromItsEightBytesAndMirrorsAtCodePlusEight)
{
	Cgram cgram{};
	const GlyphRows bell = test::dotsFromRows("..#.. .###. .###. .###. ##### ..... ..#.. #...#");
	// Character 3 fills bytes 24 to 31. The top row "..#.." is 0x04 and is stored as 0xE4; it has
	// to come back as 0x04.
	for (std::size_t row = 0; row < 8; ++row)
		cgram[3 * 8 + row] = static_cast<std::uint8_t>(bell[row] | 0xE0); // bits 7..5 are not dots

	EXPECT_EQ(characterGlyph(0x03, cgram), bell);
	EXPECT_EQ(characterGlyph(0x0B, cgram), bell);
	// The neighbours on both sides stay blank, which rules out an offset that is wrong by one
	// character.
	EXPECT_TRUE(isBlank(characterGlyph(0x02, cgram)));
	EXPECT_TRUE(isBlank(characterGlyph(0x04, cgram)));
	EXPECT_EQ(characterGlyph(0x41, cgram), romGlyph(0x41));
}

} // namespace
} // namespace lcdpicture
