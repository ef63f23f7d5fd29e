/*
 * Paints a view into an image in one pass: bezel and panel first, then one square for each dot of
 * each visible cell, lit or not. cellDots settles which dots are lit and dotRect where they go;
 * the palette gives the colours. Saving renders afresh and encodes the result as PNG.
 */
#include "lcd_render.h"

#include "cell_dots.h"
#include "lcd_geometry.h"

#include <QPainter>

#include <algorithm>

namespace lcdpicture {

namespace {

bool dotLit(const GlyphRows &dots, int dotColumn, int dotRow)
{
	// Bit 4 is the leftmost dot, so column 0 shifts by 4 and column 4 by 0.
	const int bit = kDotsAcross - 1 - dotColumn;
	return ((dots[static_cast<std::size_t>(dotRow)] >> bit) & 1) != 0;
}

void paintFrame(QPainter &painter, QSize size, const LcdStyle &style, const LcdPalette &palette)
{
	painter.fillRect(QRect(QPoint(0, 0), size), QColor(palette.bezel));
	// Clamped so that a negative bezel cannot grow the panel rectangle past the picture.
	const int bezel = std::max(style.bezelPx, 0);
	painter.fillRect(QRect(QPoint(0, 0), size).adjusted(bezel, bezel, -bezel, -bezel), QColor(palette.panel));
}

void paintCell(QPainter &painter, const LcdView &view, CellPos cell, const LcdStyle &style, const LcdPalette &palette)
{
	const GlyphRows dots = cellDots(view, cell);
	for (int dotRow = 0; dotRow < kDotsDown; ++dotRow) {
		for (int dotColumn = 0; dotColumn < kDotsAcross; ++dotColumn) {
			const QRgb colour = dotLit(dots, dotColumn, dotRow) ? palette.litDot : palette.unlitDot;
			painter.fillRect(dotRect(cell, dotColumn, dotRow, style), QColor(colour));
		}
	}
}

} // namespace

QImage renderLcd(const LcdView &view, const LcdStyle &style)
{
	const LcdPalette palette = paletteFor(style.backlight);
	QImage image(pictureSize(view.columns, view.rows, style), QImage::Format_RGB32);
	QPainter painter(&image);
	paintFrame(painter, image.size(), style, palette);
	for (int row = 0; row < view.rows; ++row)
		for (int column = 0; column < view.columns; ++column)
			paintCell(painter, view, {column, row}, style, palette);
	return image;
}

bool saveLcdPng(const LcdView &view, const QString &path, const LcdStyle &style)
{
	return renderLcd(view, style).save(path, "PNG");
}

} // namespace lcdpicture
