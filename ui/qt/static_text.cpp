/*
 * Draws text wrapped into a box, shrinking the font when it doesn't fit. FitText tries pixel sizes
 * downwards from the font's own and takes the first whose wrapped lines fit; failing that, it cuts
 * the text with an ellipsis. Painting draws the lines of such a TextFit from top to bottom.
 */
#include "qt/static_text.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace afx_detail {
namespace {

// The lines text wraps to at width; explicit line breaks are kept.
QStringList WrapLines(const QString &text, const QFont &font, int width)
{
	QString prepared = text;
	prepared.remove(QChar('\r'));
	prepared.replace(QChar('\n'), QChar::LineSeparator);
	QTextLayout layout(prepared, font);
	QTextOption option(Qt::AlignLeft);
	option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
	layout.setTextOption(option);
	QStringList lines;
	layout.beginLayout();
	for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
		line.setLineWidth(width);
		QString part = prepared.mid(line.textStart(), line.textLength());
		// The separator counts as part of the line it ends and would otherwise stay in the text.
		while (part.endsWith(QChar::LineSeparator))
			part.chop(1);
		lines.append(part);
	}
	layout.endLayout();
	return lines;
}

// How many whole lines of font stack up inside height (at least one).
int LinesThatFit(const QFont &font, int height)
{
	const QFontMetrics metrics(font);
	if (height < metrics.height())
		return 1;
	// The last line needs only its height, not the spacing: with height 16 and spacing 18, a box
	// of 52 holds 1 + 36 / 18 = 3 lines.
	return 1 + (height - metrics.height()) / metrics.lineSpacing();
}

QFont WithPixelSize(const QFont &font, int pixels)
{
	QFont sized = font;
	sized.setPixelSize(pixels);
	return sized;
}

} // namespace

TextFit FitText(const QString &text, const QFont &font, const QSize &box)
{
	// pixelSize() is -1 for a font set in points; QFontInfo then gives the size in use.
	const int largest = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
	// A font already below the minimum is tried at its own size, so the loop runs at least once.
	const int smallest = std::min(largest, kSmallestTextPixels);
	QFont sized = font;
	QStringList lines;
	for (int pixels = largest; pixels >= smallest; --pixels) {
		sized = pixels == largest ? font : WithPixelSize(font, pixels);
		lines = WrapLines(text, sized, box.width());
		if (lines.size() <= LinesThatFit(sized, box.height()))
			return TextFit{sized, lines, false};
	}
	// At the smallest size: the whole lines that fit, the last one carrying
	// the start of the rest, cut with an ellipsis.
	const int shown = LinesThatFit(sized, box.height());
	QStringList kept = lines.mid(0, shown - 1);
	const QString rest = lines.mid(shown - 1).join(QString());
	kept.append(QFontMetrics(sized).elidedText(rest, Qt::ElideRight, box.width()));
	return TextFit{sized, kept, true};
}

StaticText::StaticText(const QString &text, QWidget *parent) : QWidget(parent), m_text(text) {}

void StaticText::SetText(const QString &text)
{
	m_text = text;
	update();
}

void StaticText::paintEvent(QPaintEvent *)
{
	const TextFit fit = Fit();
	QPainter painter(this);
	painter.setFont(fit.font);
	painter.setPen(palette().color(foregroundRole()));
	const QFontMetrics metrics(fit.font);
	// drawText() takes the baseline, so the first line starts one ascent down to keep its top
	// inside the widget.
	int baseline = metrics.ascent();
	for (const QString &line : fit.lines) {
		painter.drawText(0, baseline, line);
		baseline += metrics.lineSpacing();
	}
}

} // namespace afx_detail
