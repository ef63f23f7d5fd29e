// A static text control: left-aligned text wrapped at word boundaries (and
// between Japanese characters) inside its rectangle. Text that does not fit
// is never cut through a line: it is drawn smaller, down to a floor, and
// what still does not fit ends in an ellipsis on the last whole line.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace afx_detail {

// How a text is laid out in a box.
struct TextFit {
	QFont font;          // the control's font, or a smaller size of it
	QStringList lines;   // the lines drawn, top to bottom
	bool elided = false; // the last line ends in an ellipsis
};

// The smallest pixel size a text is shrunk to before it is elided.
constexpr int kSmallestTextPixels = 9;

// Lays text out in box: in font if all its lines fit, else in the largest
// smaller size (not below kSmallestTextPixels, nor below font's own size)
// where they do, else at that size with the lines that fit, the last elided.
TextFit FitText(const QString &text, const QFont &font, const QSize &box);

class StaticText : public QWidget {
public:
	StaticText(const QString &text, QWidget *parent);

	void SetText(const QString &text);
	const QString &Text() const { return m_text; }
	// The layout of the text at the control's present size and font.
	TextFit Fit() const { return FitText(m_text, font(), size()); }

protected:
	void paintEvent(QPaintEvent *e) override;

private:
	QString m_text;
};

} // namespace afx_detail
