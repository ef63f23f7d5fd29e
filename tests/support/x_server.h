// A private X server for tests that open windows: Xvfb on a display number
// it picks itself, ended when the object goes; and what a window manager
// would do for a user who closes a window.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace board_testing {

class XvfbServer {
public:
	// Waits until the server reports its display; `screen` is Xvfb's
	// WIDTHxHEIGHTxDEPTH of its one screen.
	explicit XvfbServer(const std::string &screen = "800x300x24");
	~XvfbServer();
	XvfbServer(const XvfbServer &) = delete;
	XvfbServer &operator=(const XvfbServer &) = delete;

	bool Ready() const { return !display_.empty(); }
	// ":N", for DISPLAY.
	const std::string &Display() const { return display_; }
	// Ends the server now, as when a user's display goes away.
	void Stop();

private:
	pid_t pid_ = -1;
	std::string display_;
};

// Asks the window to close the way a window manager does when the user
// clicks its close button (WM_DELETE_WINDOW). False when that cannot be sent.
bool RequestWindowClose(const std::string &display, uint32_t window);

} // namespace board_testing
