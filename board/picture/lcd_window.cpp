/*
 * Keeps a rendered picture of the current view, so that painting only copies it, centred, to the
 * window. A new view or a timer tick changes view_ and then calls rerender; updateBlinkTimer reads
 * the same view to decide whether ticks are needed.
 */
#include "lcd_window.h"

#include "lcd_render.h"

#include <QPainter>

namespace lcdpicture {

LcdWindow::LcdWindow(const LcdStyle &style, QWidget *parent) : QWidget(parent), style_(style)
{
	QPalette background = palette();
	background.setColor(QPalette::Window, QColor(paletteFor(style_.backlight).bezel));
	setPalette(background);
	setAutoFillBackground(true);
	connect(&blinkTimer_, &QTimer::timeout, this, [this] { flipBlinkPhase(); });
	rerender();
}

void LcdWindow::showView(const LcdView &view)
{
	view_ = view;
	rerender();
	updateBlinkTimer();
}

void LcdWindow::setBlinkHalfPeriod(std::chrono::milliseconds halfPeriod)
{
	blinkTimer_.setInterval(halfPeriod);
	updateBlinkTimer();
}

QSize LcdWindow::sizeHint() const { return picture_.size(); }

void LcdWindow::paintEvent(QPaintEvent *)
{
	QPainter painter(this);
	const QPoint centred((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
	painter.drawImage(centred, picture_);
}

void LcdWindow::flipBlinkPhase()
{
	view_.blinkPhase = !view_.blinkPhase;
	rerender();
}

void LcdWindow::rerender()
{
	const QSize before = picture_.size();
	picture_ = renderLcd(view_, style_);
	// Blink ticks redraw at an unchanged size, so the layout is told only when the picture's size
	// differs.
	if (picture_.size() != before) {
		setMinimumSize(picture_.size());
		updateGeometry();
	}
	update();
}

void LcdWindow::updateBlinkTimer()
{
	const bool run = blinkTimer_.interval() > 0 && view_.displayOn && view_.blinkOn && view_.cursor;
	// Starting an active QTimer restarts its interval, so views arriving quickly would keep
	// putting off the next flip.
	if (run && !blinkTimer_.isActive())
		blinkTimer_.start();
	if (!run)
		blinkTimer_.stop();
}

} // namespace lcdpicture
