/*
 * Checks that a window can open, then ties the server to the drawing module through callbacks that
 * watch, serve and stop it.
 */
#include "live_window.h"

#include <cstdlib>

#include "picture_of_view.h"
#include "posix/drawing_loader.h"

namespace vboard {
namespace {

bool EnvironmentSet(const char *name)
{
	const char *value = std::getenv(name);
	// A variable set to an empty string counts as unset.
	return value && *value;
}

bool DisplayConfigured(std::string &why)
{
	// An explicit platform (offscreen, wayland, ...) is the user's choice.
	if (EnvironmentSet("QT_QPA_PLATFORM") || EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY"))
		return true;
	why = "--window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set";
	return false;
}

} // namespace

// The display is checked first, so without one the drawing module is not loaded.
bool WindowAvailable(std::string &why) { return DisplayConfigured(why) && Drawing(why) != nullptr; }

void ServeWithWindow(Server &server, uint32_t board)
{
	std::string error;
	const vboard_drawing::Module *drawing = Drawing(error);
	vboard_drawing::WindowSession session;
	session.board = board;
	session.watch = [&server](vboard_drawing::PictureSink sink) {
		// The view's instant is replaced by a fixed one, as the window animates the blink with its
		// own timer.
		server.SetViewSink(
		    [sink = std::move(sink)](const hd44780::View &view, hd44780::Instant) { sink(board_picture::PictureOf(view, {})); });
	};
	session.serve = [&server] { server.Run(); };
	session.stop = [&server] { server.Stop(); };
	drawing->serveWithWindow(session);
}

} // namespace vboard
