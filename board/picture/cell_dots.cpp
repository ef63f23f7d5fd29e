/*
 * Builds a cell's dots in layers: nothing when the display is off or the cell lies outside the
 * view, else the character's glyph, with the blink block or the underline added in the cursor cell
 * alone.
 */
#include "cell_dots.h"

namespace lcdpicture {

namespace {

constexpr std::uint8_t kAllDots = 0x1F;
constexpr std::uint8_t kBlankCode = 0x20;
constexpr std::size_t kCursorRow = 7;

bool insideGeometry(const LcdView &view, CellPos cell)
{
	return cell.column >= 0 && cell.column < view.columns && cell.row >= 0 && cell.row < view.rows;
}

std::uint8_t cellCode(const LcdView &view, CellPos cell)
{
	// With 20 columns, column 3 of row 1 is index 23; a shorter cells vector gives a blank there.
	const auto index = static_cast<std::size_t>(cell.row * view.columns + cell.column);
	return index < view.cells.size() ? view.cells[index] : kBlankCode;
}

} // namespace

GlyphRows cellDots(const LcdView &view, CellPos cell)
{
	if (!view.displayOn || !insideGeometry(view, cell))
		return {};
	GlyphRows dots = characterGlyph(cellCode(view, cell), view.cgram);
	if (view.cursor != cell)
		return dots;
	if (view.blinkOn && view.blinkPhase) {
		dots.fill(kAllDots);
		return dots;
	}
	if (view.cursorOn)
		dots[kCursorRow] |= kAllDots;
	return dots;
}

} // namespace lcdpicture
