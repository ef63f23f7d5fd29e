/*
 * Checks that LcdWindow shows the picture renderLcd() makes of the latest view, and that it flips
 * the blink phase itself only once a half period is set and while the view blinks. The tests share
 * one QApplication and run its event loop by hand, since Qt's timers fire only while events are
 * processed.
 */
#include "lcd_window.h"

#include "lcd_render.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <chrono>

namespace lcdpicture {
namespace {

using namespace std::chrono_literals;

class LcdWindowTest : public testing::Test {
protected:
	// Widgets need a QApplication and Qt allows one at a time, so it is made once for the suite.
	static void SetUpTestSuite() { app_ = new QApplication(argc_, argv_); }
	static void TearDownTestSuite() { delete app_; }

	static LcdView blinkingView()
	{
		LcdView view = blankView(16, 2);
		putText(view, 0, {'O', 'K'});
		view.cursor = CellPos{2, 0};
		view.blinkOn = true;
		return view;
	}

	// Runs the event loop until the window's blink phase differs from `from`.
	static bool phaseFlipsWithin(const LcdWindow &window, bool from, std::chrono::milliseconds limit)
	{
		QElapsedTimer clock;
		clock.start();
		while (clock.elapsed() < limit.count()) {
			// Works in slices of at most about 10 ms, so the phase is looked at often and the time
			// limit is kept closely.
			QApplication::processEvents(QEventLoop::AllEvents, 10);
			if (window.view().blinkPhase != from)
				return true;
		}
		return false;
	}

private:
	// QApplication keeps a reference to argc and uses argv for its whole life, so both must be
	// static and not locals of SetUpTestSuite().
	static inline int argc_ = 1;
	static inline char name_[] = "lcd_window_test";
	static inline char *argv_[] = {name_, nullptr};
	static inline QApplication *app_ = nullptr;
};

TEST_F(LcdWindowTest, ShowsTheRenderedPictureOfTheLatestView)
{
	LcdWindow window;
	LcdView view = blinkingView();
	window.showView(view);
	view.cells[1] = 'N';
	window.showView(view);
	window.show();
	EXPECT_EQ(window.picture(), renderLcd(view));
	EXPECT_EQ(window.sizeHint(), window.picture().size());
	// The grab may have another pixel format and be larger than the picture, so it is converted
	// and only the picture's area is compared.
	const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
	EXPECT_EQ(shown.copy(QRect(QPoint(0, 0), window.picture().size())), window.picture());
}

TEST_F(LcdWindowTest, RunsTheBlinkItselfOnlyWhenAskedAndWhileBlinkIsOn)
{
	LcdWindow window;
	window.showView(blinkingView());
	EXPECT_FALSE(phaseFlipsWithin(window, false, 150ms)) << "the views drive the phase by default";

	window.setBlinkHalfPeriod(20ms);
	// The wait ends at the first flip, so the 5 s limit costs time only on failure.
	EXPECT_TRUE(phaseFlipsWithin(window, false, 5s));
	EXPECT_EQ(window.picture(), renderLcd(window.view()));

	LcdView steady = blinkingView();
	steady.blinkOn = false;
	window.showView(steady);
	EXPECT_FALSE(phaseFlipsWithin(window, false, 150ms));
}

} // namespace
} // namespace lcdpicture
