#include "window_drawing.h"

#include <QApplication>
#include <QMetaObject>

#include <thread>

#include "lcd_window.h"
#include "picture_of_view.h"

namespace vboard_drawing {
namespace {

// The half period as the window's timer can keep it (whole milliseconds).
std::chrono::milliseconds BlinkTimerInterval()
{
	return std::chrono::round<std::chrono::milliseconds>(board_picture::kBlinkHalfPeriod);
}

} // namespace

void ServeWithWindow(const WindowSession &session)
{
	static int argc = 1;
	static char name[] = "vboard";
	static char *argv[] = {name, nullptr};
	QApplication app(argc, argv);

	lcdpicture::LcdWindow window;
	window.setWindowTitle(QString("vboard %1").arg(session.board));
	window.setBlinkHalfPeriod(BlinkTimerInterval());

	// Runs on the board's thread: only a changed picture is handed over. The
	// window keeps its own blink phase so the animation stays even.
	lcdpicture::LcdView shown;
	session.watch([&window, &shown](const lcdpicture::LcdView &picture) {
		if (picture == shown)
			return;
		shown = picture;
		QMetaObject::invokeMethod(
		    &window,
		    [&window, picture = picture]() mutable {
			    picture.blinkPhase = window.view().blinkPhase;
			    window.showView(picture);
		    },
		    Qt::QueuedConnection);
	});

	std::thread serving([&session, &app] {
		session.serve();
		QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
	});
	window.show();
	app.exec();
	session.stop();
	serving.join();
}

} // namespace vboard_drawing
