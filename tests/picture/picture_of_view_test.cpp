// PictureOf against what the glass of a real module shows for a given
// controller state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "picture_of_view.h"

namespace {

using namespace std::chrono_literals;
using lcdpicture::CellPos;

// A 20x2 controller after the usual initialisation: two lines, display on,
// DDRAM holding "HELLO" at 0x00 and "WORLD" at 0x40, AC at 0x05.
hd44780::View Initialised()
{
	hd44780::View v;
	// Blanks, so that cells no case writes compare equal to the spaces Padded adds.
	v.ddram.fill(0x20);
	const std::string line1 = "HELLO", line2 = "WORLD";
	std::copy(line1.begin(), line1.end(), v.ddram.begin());
	// The array holds the lines back to back, 40 cells each, so address 0x40 is index 40, not 64.
	std::copy(line2.begin(), line2.end(), v.ddram.begin() + 40);
	v.twoLines = true;
	v.displayOn = true;
	v.addressCounter = 0x05;
	return v;
}

// Cells lie row by row: with 20 columns, row 1 is cells 20 to 39.
std::string Row(const lcdpicture::LcdView &picture, int row)
{
	const auto first = picture.cells.begin() + row * picture.columns;
	return {first, first + picture.columns};
}

// Takes at most 20 characters; a longer text would wrap the unsigned count of spaces.
std::string Padded(const std::string &text) { return text + std::string(20 - text.size(), ' '); }

// One change to the Initialised state and the picture it must give. Rows are written without their
// trailing blanks; the cursor is column then row, both from 0, and nullopt where none is drawn.
struct Case {
	const char *name;
	std::function<void(hd44780::View &)> change;
	std::string row1;
	std::string row2;
	std::optional<CellPos> cursor;
};

const Case kCases[] = {
    {"initialised", [](hd44780::View &) {}, "HELLO", "WORLD", std::nullopt},
    {"one-line mode hides line 2",
     [](hd44780::View &v) {
	     v.twoLines = false; // cell i is address i: line 2 would show cells 20..39
	     v.ddram[20] = 'X';
     },
     "HELLO", "", std::nullopt},
    {"display off lights nothing and has no cursor",
     [](hd44780::View &v) {
	     v.displayOn = false;
	     // Set so that the missing cursor can only come from the display being off; the flag
	     // itself must still reach the picture.
	     v.cursorOn = true;
     },
     "", "", std::nullopt},
    {"underline cursor at AC", [](hd44780::View &v) { v.cursorOn = true; }, "HELLO", "WORLD", CellPos{5, 0}},
    {"blinking cursor on line 2",
     [](hd44780::View &v) {
	     v.blinkOn = true;
	     // 0x42 - 0x40 = 2, so column 2 of the second row.
	     v.addressCounter = 0x42;
     },
     "HELLO", "WORLD", CellPos{2, 1}},
    {"cursor off the glass is not drawn",
     [](hd44780::View &v) {
	     v.cursorOn = true;
	     v.addressCounter = 0x20;
     },
     "HELLO", "WORLD", std::nullopt},
    {"cursor hidden while AC points at CGRAM",
     [](hd44780::View &v) {
	     v.cursorOn = true;
	     v.acSelectsCgram = true;
	     // The address that gives a cursor at column 5 in the underline case, so only
	     // acSelectsCgram can hide it here.
	     v.addressCounter = 0x05;
     },
     "HELLO", "WORLD", std::nullopt},
    {"display shifted left by two moves text and cursor",
     [](hd44780::View &v) {
	     // Column 0 now shows address 2, and the cursor at address 5 lands in column 5 - 2 = 3.
	     v.displayShift = 2;
	     v.cursorOn = true;
     },
     "LLO", "RLD", CellPos{3, 0}},
    {"display shifted right wraps line ends in",
     [](hd44780::View &v) {
	     v.displayShift = 39; // one to the right: address 0x27 at column 0
	     v.ddram[39] = '>';
     },
     ">HELLO", " WORLD", std::nullopt},
    {"CGRAM code passes through", [](hd44780::View &v) { v.ddram[0] = 0x03; },
     "\x03"
     "ELLO",
     "WORLD", std::nullopt},
};

class PictureOfView : public testing::TestWithParam<Case> {};

TEST_P(PictureOfView, ShowsWhatTheGlassShows)
{
	const Case &c = GetParam();
	hd44780::View view = Initialised();
	c.change(view);
	const lcdpicture::LcdView picture = board_picture::PictureOf(view, 0ns);
	ASSERT_EQ(picture.columns, 20);
	ASSERT_EQ(picture.rows, 2);
	ASSERT_EQ(picture.cells.size(), 40u);
	EXPECT_EQ(Row(picture, 0), Padded(c.row1));
	EXPECT_EQ(Row(picture, 1), Padded(c.row2));
	EXPECT_EQ(picture.cursor, c.cursor);
	// Compared with the changed view, not with fixed values, so each case also checks that the
	// flags pass through.
	EXPECT_EQ(picture.displayOn, view.displayOn);
	EXPECT_EQ(picture.cursorOn, view.cursorOn);
	EXPECT_EQ(picture.blinkOn, view.blinkOn);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// so two case names may not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Cases, PictureOfView, testing::ValuesIn(kCases), [](const auto &info) {
	std::string name = info.param.name;
	for (char &ch : name)
		if (!std::isalnum(static_cast<unsigned char>(ch)))
			ch = '_';
	return name;
});

TEST(PictureOfViewTest, FourLineGlassContinuesBothLines)
{
	hd44780::View view = Initialised();
	view.geometry = {20, 4};
	view.ddram[20] = '3'; // address 0x14: row 3, column 0
	view.ddram[60] = '4'; // address 0x54: row 4, column 0
	const lcdpicture::LcdView picture = board_picture::PictureOf(view, 0ns);
	ASSERT_EQ(picture.rows, 4);
	EXPECT_EQ(Row(picture, 2), Padded("3"));
	EXPECT_EQ(Row(picture, 3), Padded("4"));
}

// A 16x1 module in two halves: its right half is line 2 from 0x40.
TEST(PictureOfViewTest, HalvesGlassShowsLineTwoOnItsRightHalf)
{
	hd44780::View view = Initialised();
	view.geometry = {16, 1, hd44780::Addressing::Halves};
	const lcdpicture::LcdView picture = board_picture::PictureOf(view, 0ns);
	ASSERT_EQ(picture.rows, 1);
	ASSERT_EQ(picture.columns, 16);
	// Eight cells from each line: five letters and three blanks.
	EXPECT_EQ(Row(picture, 0), "HELLO   WORLD   ");
}

TEST(PictureOfViewTest, CarriesTheProgrammedCgram)
{
	hd44780::View view = Initialised();
	// Each byte holds its own index, so bytes copied in the wrong order would show.
	for (std::size_t i = 0; i < view.cgram.size(); ++i)
		view.cgram[i] = static_cast<uint8_t>(i);
	const lcdpicture::LcdView picture = board_picture::PictureOf(view, 0ns);
	EXPECT_TRUE(std::equal(view.cgram.begin(), view.cgram.end(), picture.cgram.begin()));
}

TEST(PictureOfViewTest, BlinkAlternatesEveryHalfPeriodOffFirst)
{
	const auto half = board_picture::kBlinkHalfPeriod;
	EXPECT_FALSE(board_picture::BlinkPhaseAt(0ns));
	EXPECT_FALSE(board_picture::BlinkPhaseAt(half - 1us));
	EXPECT_TRUE(board_picture::BlinkPhaseAt(half));
	EXPECT_TRUE(board_picture::BlinkPhaseAt(2 * half - 1us));
	EXPECT_FALSE(board_picture::BlinkPhaseAt(2 * half));
	hd44780::View view = Initialised();
	view.blinkOn = true;
	// 3 * half starts the fourth half period; the phases run off, on, off, on, so it is on.
	EXPECT_TRUE(board_picture::PictureOf(view, 3 * half).blinkPhase);
}

} // namespace
