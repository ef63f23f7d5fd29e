/*
 * Copies the controller's visible state at one instant into the view type the renderer takes.
 */
#include "picture_of_view.h"

#include <algorithm>

namespace board_picture {
namespace {

constexpr uint8_t kBlankCode = 0x20;

} // namespace

// The division counts whole half periods: 500 ms gives 1, which is odd, so all dots are on; 900 ms
// gives 2, so the glyph shows again.
bool BlinkPhaseAt(std::chrono::nanoseconds time) { return (time / kBlinkHalfPeriod) % 2 == 1; }

lcdpicture::LcdView PictureOf(const hd44780::View &view, std::chrono::nanoseconds time)
{
	lcdpicture::LcdView picture;
	picture.columns = view.geometry.columns;
	picture.rows = view.geometry.rows;
	picture.cells.reserve(static_cast<std::size_t>(picture.columns * picture.rows));
	for (uint8_t row = 0; row < view.geometry.rows; ++row) {
		for (uint8_t column = 0; column < view.geometry.columns; ++column) {
			// Codes are pushed row by row because the renderer looks them up at row * columns +
			// column; skipping a position would shift all later ones.
			picture.cells.push_back(hd44780::VisibleCode(view, row, column).value_or(kBlankCode));
			if (!picture.cursor && hd44780::CursorAt(view, row, column))
				picture.cursor = lcdpicture::CellPos{column, row};
		}
	}
	std::copy(view.cgram.begin(), view.cgram.end(), picture.cgram.begin());
	picture.displayOn = view.displayOn;
	picture.cursorOn = view.cursorOn;
	picture.blinkOn = view.blinkOn;
	picture.blinkPhase = BlinkPhaseAt(time);
	return picture;
}

} // namespace board_picture
