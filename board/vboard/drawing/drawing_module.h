// vboard's drawing: the LCD's picture as PNG and the live window. It needs
// Qt, so it is a module of its own that vboard loads only when a picture or
// a window is asked for; a board that draws nothing maps no toolkit.
// vboard and the module are built together from one tree: the version only
// tells a module left over from another build from the current one.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "lcd_view.h"

namespace vboard_drawing {

inline constexpr uint32_t kInterfaceVersion = 1;

// Gets the picture after each step of the board's loop, on its thread.
using PictureSink = std::function<void(const lcdpicture::LcdView &)>;

// What the live window needs of the board it shows.
struct WindowSession {
	uint32_t board = 0;
	// Hands the board the sink it calls with every picture.
	std::function<void(PictureSink)> watch;
	// Serves until stopped; the window runs it on a thread of its own.
	std::function<void()> serve;
	// Makes serve() return; safe from any thread.
	std::function<void()> stop;
};

struct Module {
	uint32_t version;
	// The picture as PNG bytes; empty on failure. Any thread, no display.
	std::vector<uint8_t> (*png)(const lcdpicture::LcdView &picture);
	// Shows the window and serves until the window is closed (which stops
	// the board) or the board stops (which closes the window). Call on the
	// main thread.
	void (*serveWithWindow)(const WindowSession &session);
};

} // namespace vboard_drawing

// The module's one exported symbol.
#define VBOARD_DRAWING_ENTRY "vboard_drawing_module"
extern "C" const vboard_drawing::Module *vboard_drawing_module();
