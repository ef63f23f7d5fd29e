// `vboard --window`: the picture of the display in a Qt window that follows
// it live, while the board serves on a thread of its own.
#pragma once

#include "drawing_module.h"

namespace vboard_drawing {

// Runs the board on its own thread and Qt's event loop on this one, with
// the window showing every change of the display and animating the blink.
void ServeWithWindow(const WindowSession &session);

} // namespace vboard_drawing
