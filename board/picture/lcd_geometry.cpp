#include "lcd_geometry.h"

#include <algorithm>

namespace lcdpicture {

namespace {

int dotStep(const LcdStyle &style) { return style.dotPx + style.gapPx; }

// Pixels from the first dot of the first cell to the far edge of the last dot
// of the last cell, along one direction.
int cellsExtent(int cells, int pitch, int dotsPerCell, const LcdStyle &style)
{
	if (cells <= 0)
		return 0;
	return ((cells - 1) * pitch + dotsPerCell) * dotStep(style) - style.gapPx;
}

int firstDotOffset(const LcdStyle &style) { return style.bezelPx + style.marginPx; }

} // namespace

QSize pictureSize(int columns, int rows, const LcdStyle &style)
{
	const int frame = 2 * firstDotOffset(style);
	return {frame + cellsExtent(std::max(columns, 0), kCellPitchAcross, kDotsAcross, style),
	        frame + cellsExtent(std::max(rows, 0), kCellPitchDown, kDotsDown, style)};
}

QRect dotRect(CellPos cell, int dotColumn, int dotRow, const LcdStyle &style)
{
	const int step = dotStep(style);
	const int x = firstDotOffset(style) + (cell.column * kCellPitchAcross + dotColumn) * step;
	const int y = firstDotOffset(style) + (cell.row * kCellPitchDown + dotRow) * step;
	return {x, y, style.dotPx, style.dotPx};
}

} // namespace lcdpicture
