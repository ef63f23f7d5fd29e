// `vboard --window`: the picture of the display in a Qt window that follows
// it live, while the board serves on a thread of its own.
#pragma once

#include <cstdint>
#include <string>

#include "server.h"

namespace vboard {

// Whether there is a display to open a window on; false with `why` set when
// none is configured.
bool DisplayConfigured(std::string &why);

// Runs the server on its own thread and Qt's event loop on this one, with
// the window showing every change of the display and animating the blink.
// Returns when the window is closed (which stops the server) or the server
// stops on SIGINT/SIGTERM (which closes the window). Call on the main thread.
void ServeWithWindow(Server &server, uint32_t board);

} // namespace vboard
