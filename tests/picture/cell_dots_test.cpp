/*
 * Checks which dots cellDots() lights in one character cell, given the character code, the cursor
 * and the blink phase. The tests build a view with blankView() and putText(), set the cursor and
 * display flags by hand, and compare the cell with a ROM glyph, a CGRAM glyph, either of these
 * with its bottom row lit, or a full block. The last test turns to putText() itself, which has to
 * clip at the edges of the display.
 */
#include "cell_dots.h"

#include "dot_picture.h"

#include <gtest/gtest.h>

namespace lcdpicture {
namespace {

constexpr std::uint8_t kAllDots = 0x1F;

GlyphRows withUnderline(GlyphRows rows)
{
	// Row 7 is the bottom row, where the underline cursor sits. The OR keeps dots that the glyph
	// already has there.
	rows[7] |= kAllDots;
	return rows;
}

GlyphRows fullBlock()
{
	GlyphRows rows{};
	rows.fill(kAllDots);
	return rows;
}

LcdView viewWithA()
{
	LcdView view = blankView(20, 2);
	putText(view, 1, {'x', 'A'});
	view.cursor = CellPos{1, 1};
	return view;
}

TEST(CellDots, DisplayOffLightsNothingWhateverTheCursorShows)
{
	LcdView view = viewWithA();
	view.cursorOn = view.blinkOn = view.blinkPhase = true;
	// CGRAM is filled with lit dots and cell 0 shows code 0x00 from it, so a character that
	// slipped through would be seen.
	view.cgram.fill(0xFF);
	view.cells[0] = 0x00;
	view.displayOn = false;
	for (int row = 0; row < view.rows; ++row)
		for (int column = 0; column < view.columns; ++column)
			EXPECT_EQ(cellDots(view, {column, row}), GlyphRows{}) << column << "," << row;
}

struct CursorCase {
	const char *name;
	bool cursorOn, blinkOn, blinkPhase;
	GlyphRows expected;
};

// GoogleTest finds this overload by the argument's namespace and prints the name in messages
// instead of the raw bytes.
void PrintTo(const CursorCase &state, std::ostream *out) { *out << state.name; }

class CursorCell : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorCell, ShowsUnderlineOrBlinkBlock)
{
	LcdView view = viewWithA();
	view.cursorOn = GetParam().cursorOn;
	view.blinkOn = GetParam().blinkOn;
	view.blinkPhase = GetParam().blinkPhase;
	EXPECT_EQ(cellDots(view, {1, 1}), GetParam().expected);
	EXPECT_EQ(cellDots(view, {0, 1}), romGlyph('x')) << "only the cursor cell changes";
}

// In the lit phase the block replaces glyph and underline; in the dark phase the glyph returns,
// with the underline if cursorOn is set. The "off" case has blinkPhase true to show that the phase
// means nothing without blinkOn.
INSTANTIATE_TEST_SUITE_P(States, CursorCell,
                         testing::Values(CursorCase{"off", false, false, true, romGlyph('A')},
                                         CursorCase{"underline", true, false, true, withUnderline(romGlyph('A'))},
                                         CursorCase{"blink_dark_phase", false, true, false, romGlyph('A')},
                                         CursorCase{"blink_lit_phase", false, true, true, fullBlock()},
                                         CursorCase{"both_dark_phase", true, true, false, withUnderline(romGlyph('A'))},
                                         CursorCase{"both_lit_phase", true, true, true, fullBlock()}),
                         [](const testing::TestParamInfo<CursorCase> &info) { return std::string(info.param.name); });

TEST(CellDots, CursorUnderlineIsOredIntoACgramCharactersEighthRow)
{
	LcdView view = blankView(16, 2);
	const GlyphRows arrow = test::dotsFromRows("..#.. .###. #.#.# ..#.. ..#.. ..#.. ..#.. .#.#.");
	// Each CGRAM character takes 8 bytes, so character 5 starts at byte 40. Codes 0x05 and 0x0D (5
	// + 8) both show it.
	std::copy(arrow.begin(), arrow.end(), view.cgram.begin() + 5 * 8);
	putText(view, 0, {0x05, 0x0D});
	EXPECT_EQ(cellDots(view, {0, 0}), arrow);
	view.cursor = CellPos{1, 0};
	view.cursorOn = true;
	EXPECT_EQ(cellDots(view, {1, 0}), withUnderline(arrow));
}

TEST(CellDots, CellsOutsideTheGeometryOrMissingFromTheViewAreBlank)
{
	LcdView view = blankView(20, 2);
	// Only three codes remain for a 20 x 2 display: column 2 still has one, column 3 is on the
	// display but has none. Column 20 is off the display and stays blank even with a blinking
	// cursor placed there.
	view.cells.assign(3, 'Z');
	view.cursor = CellPos{20, 0};
	view.blinkOn = view.blinkPhase = true;
	EXPECT_EQ(cellDots(view, {2, 0}), romGlyph('Z'));
	EXPECT_EQ(cellDots(view, {3, 0}), GlyphRows{});
	EXPECT_EQ(cellDots(view, {20, 0}), GlyphRows{});
	EXPECT_EQ(cellDots(view, {0, -1}), GlyphRows{});
}

TEST(LcdView, PutTextStopsAtTheLastColumnAndKeepsOtherRows)
{
	LcdView view = blankView(4, 2);
	// Row 1 owns cells 4 to 7, so 'e' and 'f' have no place. Row 2 does not exist, and writing to
	// it must change nothing.
	putText(view, 1, {'a', 'b', 'c', 'd', 'e', 'f'});
	putText(view, 2, {'z'});
	EXPECT_EQ(view.cells, (std::vector<std::uint8_t>{' ', ' ', ' ', ' ', 'a', 'b', 'c', 'd'}));
}

} // namespace
} // namespace lcdpicture
