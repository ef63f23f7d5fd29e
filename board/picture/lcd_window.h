// A window that shows the LCD picture and follows the views it is given.
#pragma once

#include "lcd_style.h"
#include "lcd_view.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace lcdpicture {

class LcdWindow : public QWidget {
public:
	explicit LcdWindow(const LcdStyle &style = {}, QWidget *parent = nullptr);

	// Shows this view from now on. Call on the GUI thread (from another thread,
	// post it with QMetaObject::invokeMethod).
	void showView(const LcdView &view);

	// With a non-zero half period the window runs the blink itself: while the
	// view has blink on, it flips the view's blink phase every half period.
	// Zero (the default) leaves the phase to the views passed in.
	void setBlinkHalfPeriod(std::chrono::milliseconds halfPeriod);

	const LcdView &view() const { return view_; }
	const QImage &picture() const { return picture_; }
	QSize sizeHint() const override;

protected:
	void paintEvent(QPaintEvent *event) override;

private:
	void flipBlinkPhase();
	void rerender();
	void updateBlinkTimer();

	LcdStyle style_;
	LcdView view_;
	QImage picture_;
	QTimer blinkTimer_;
};

} // namespace lcdpicture
