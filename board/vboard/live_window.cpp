#include "live_window.h"

#include <QApplication>
#include <QMetaObject>

#include <cstdlib>
#include <thread>

#include "lcd_window.h"
#include "picture_of_view.h"

namespace vboard {
namespace {

bool EnvironmentSet(const char *name)
{
	const char *value = std::getenv(name);
	return value && *value;
}

// The half period as the window's timer can keep it (whole milliseconds).
std::chrono::milliseconds BlinkTimerInterval()
{
	return std::chrono::round<std::chrono::milliseconds>(board_picture::kBlinkHalfPeriod);
}

} // namespace

bool DisplayConfigured(std::string &why)
{
	// An explicit platform (offscreen, wayland, ...) is the user's choice.
	if (EnvironmentSet("QT_QPA_PLATFORM") || EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY"))
		return true;
	why = "--window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set";
	return false;
}

void ServeWithWindow(Server &server, uint32_t board)
{
	static int argc = 1;
	static char name[] = "vboard";
	static char *argv[] = {name, nullptr};
	QApplication app(argc, argv);

	lcdpicture::LcdWindow window;
	window.setWindowTitle(QString("vboard %1").arg(board));
	window.setBlinkHalfPeriod(BlinkTimerInterval());

	// Runs on the server's thread: only a changed picture is handed over. The
	// window keeps its own blink phase so the animation stays even.
	lcdpicture::LcdView shown;
	server.SetViewSink([&window, &shown](const hd44780::View &view, hd44780::Instant) {
		lcdpicture::LcdView picture = board_picture::PictureOf(view, {});
		if (picture == shown)
			return;
		shown = picture;
		QMetaObject::invokeMethod(&window, [&window, picture]() mutable {
			picture.blinkPhase = window.view().blinkPhase;
			window.showView(picture);
		}, Qt::QueuedConnection);
	});

	std::thread serving([&server, &app] {
		server.Run();
		QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
	});
	window.show();
	app.exec();
	server.Stop();
	serving.join();
}

} // namespace vboard
