/*
 * Checks the image that renderLcd() draws of an LcdView, and the PNG that saveLcdPng() writes.
 * Most tests start from knownDisplay(), take colours from paletteFor() and positions from
 * dotRect(), and then compare single pixels or count them. cellDots() decides which dots should be
 * lit, so these tests cover drawing and layout and leave the character patterns alone.
 */
#include "lcd_render.h"

#include "cell_dots.h"
#include "lcd_geometry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace lcdpicture {
namespace {

// "02/01 09:05:03" and "ﾃｽﾄ HELLO" as the bytes the program sends (code page 932).
LcdView knownDisplay()
{
	LcdView view = blankView(20, 2);
	const std::string clock = "02/01 09:05:03";
	putText(view, 0, {clock.begin(), clock.end()});
	// In code page 932 the half-width katakana are single bytes, so each takes one cell. The nine
	// characters fill columns 0 to 8, and the cursor follows in column 9.
	putText(view, 1, {0xC3, 0xBD, 0xC4, ' ', 'H', 'E', 'L', 'L', 'O'});
	view.cursorOn = true;
	view.cursor = CellPos{9, 1};
	return view;
}

QString outputPath(const char *name) { return QDir(PICTURE_OUT_DIR).filePath(name); }

bool dotBit(const GlyphRows &dots, int dotColumn, int dotRow)
{
	// Bit 4 is the leftmost of the five dots and bit 0 the rightmost: column 0 shifts by 4, column
	// 4 by 0.
	return ((dots[static_cast<std::size_t>(dotRow)] >> (4 - dotColumn)) & 1) != 0;
}

// Every pixel of every dot has the lit or unlit colour that cellDots() asks for.
void expectDotsMatch(const QImage &image, const LcdView &view, const LcdStyle &style)
{
	const LcdPalette palette = paletteFor(style.backlight);
	for (int row = 0; row < view.rows; ++row) {
		for (int column = 0; column < view.columns; ++column) {
			const GlyphRows dots = cellDots(view, {column, row});
			for (int y = 0; y < 8; ++y) {
				for (int x = 0; x < 5; ++x) {
					// Two opposite corners are sampled for each dot, which shows a dot that is
					// drawn too small or out of place.
					const QRect rect = dotRect({column, row}, x, y, style);
					const QRgb want = dotBit(dots, x, y) ? palette.litDot : palette.unlitDot;
					ASSERT_EQ(image.pixel(rect.topLeft()), want) << column << "," << row << " dot " << x << "," << y;
					ASSERT_EQ(image.pixel(rect.bottomRight()), want);
				}
			}
		}
	}
}

int countPixels(const QImage &image, QRgb colour)
{
	int count = 0;
	for (int y = 0; y < image.height(); ++y)
		for (int x = 0; x < image.width(); ++x)
			count += image.pixel(x, y) == colour ? 1 : 0;
	return count;
}

TEST(Render, PictureShowsEachCellsDotsOnTheDefaultAndOnBiggerDots)
{
	const LcdView view = knownDisplay();
	// The second style changes the backlight and the sizes, so numbers fixed in the drawing code
	// would show up.
	for (const LcdStyle &style : {LcdStyle{}, LcdStyle{Backlight::Blue, 5, 2, 20, 6}}) {
		const QImage image = renderLcd(view, style);
		// Asserted first, because pixel() must not be asked for positions outside the image.
		ASSERT_EQ(image.size(), pictureSize(20, 2, style));
		expectDotsMatch(image, view, style);
	}
}

TEST(Render, CellsSitOnASixDotPitchWithPanelBetweenDotsCellsAndLines)
{
	const LcdStyle style;
	const LcdPalette palette = paletteFor(style.backlight);
	const QImage image = renderLcd(knownDisplay(), style);
	const QRect lastOfFirst = dotRect({0, 0}, 4, 7, style);
	const QRect firstOfNext = dotRect({1, 0}, 0, 0, style);
	// A cell takes five dots and one empty dot column, hence six steps of dot plus gap.
	EXPECT_EQ(firstOfNext.left() - dotRect({0, 0}, 0, 0, style).left(), 6 * (style.dotPx + style.gapPx));
	EXPECT_EQ(image.pixel(lastOfFirst.right() + 1, lastOfFirst.top()), palette.panel) << "gap between dots";
	// Skips a gap pixel and the empty dot column after the last dot. The next cell starts 1 +
	// dotPx + 2 * gapPx after that dot's right edge, so with a gap of at least 1 this pixel still
	// lies between the cells.
	EXPECT_EQ(image.pixel(lastOfFirst.right() + 2 + style.dotPx, lastOfFirst.top()), palette.panel) << "gap between cells";
	EXPECT_EQ(image.pixel(lastOfFirst.left(), lastOfFirst.bottom() + 2 + style.dotPx), palette.panel) << "gap between lines";
	EXPECT_EQ(image.pixel(0, 0), palette.bezel);
	EXPECT_EQ(image.pixel(style.bezelPx, style.bezelPx), palette.panel);
}

TEST(Render, DisplayOffLightsNoDotButKeepsThePanel)
{
	LcdView view = knownDisplay();
	// The blink block would be in its lit phase, so the display flag has to override it.
	view.blinkOn = view.blinkPhase = true;
	view.displayOn = false;
	for (Backlight backlight : {Backlight::YellowGreen, Backlight::Blue}) {
		const LcdStyle style{backlight};
		const QImage image = renderLcd(view, style);
		EXPECT_EQ(countPixels(image, paletteFor(backlight).litDot), 0);
		// 20 x 2 cells with 5 x 8 = 40 dots each, and dotPx squared pixels for each dot. All dots
		// are still drawn, in the unlit colour.
		EXPECT_EQ(countPixels(image, paletteFor(backlight).unlitDot), 20 * 2 * 40 * style.dotPx * style.dotPx);
	}
}

TEST(Render, KnownDisplaySavesAsPngThatReadsBackTheSame)
{
	const LcdView view = knownDisplay();
	const QString green = outputPath("known_display.png");
	const QString blue = outputPath("known_display_blue.png");
	ASSERT_TRUE(saveLcdPng(view, green));
	ASSERT_TRUE(saveLcdPng(view, blue, LcdStyle{Backlight::Blue}));
	const QImage back(green, "PNG");
	// The loader may choose another pixel format, and images of different formats compare unequal,
	// so it is converted first.
	EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), renderLcd(view));
}

TEST(Render, SavingIntoAMissingDirectoryFails)
{
	EXPECT_FALSE(saveLcdPng(knownDisplay(), outputPath("no-such-dir/picture.png")));
	// The failed save must not have created the directory either.
	EXPECT_FALSE(QFileInfo::exists(outputPath("no-such-dir")));
}

} // namespace
} // namespace lcdpicture
