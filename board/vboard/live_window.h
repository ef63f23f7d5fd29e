// `vboard --window`: the picture of the display in a window that follows it
// live, while the board serves on a thread of its own. The window is the
// drawing module's (drawing/), loaded here.
#pragma once

#include <cstdint>
#include <string>

#include "posix/server.h"

namespace vboard {

// Whether a window can be opened: a display is configured and the drawing
// module loads. False with `why` set when not.
bool WindowAvailable(std::string &why);

// Runs the server on its own thread and the toolkit's event loop on this
// one, with the window showing every change of the display and animating
// the blink.
// Returns when the window is closed (which stops the server) or the server
// stops on SIGINT/SIGTERM (which closes the window). Call on the main thread,
// after WindowAvailable() said yes.
void ServeWithWindow(Server &server, uint32_t board);

} // namespace vboard
