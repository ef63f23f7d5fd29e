// The LCD picture's input from the controller's state: the code lit at every
// glass position, the cursor cell, CGRAM and the display flags, with the
// blink phase taken from the time.
#pragma once

#include <chrono>

#include "hd44780/view.h"
#include "lcd_view.h"

namespace board_picture {

// The controller alternates a blinking cursor cell every 409.6 ms (one
// phase; about 1.2 Hz for a whole cycle) with its oscillator at 270 kHz.
inline constexpr std::chrono::microseconds kBlinkHalfPeriod{409'600};

// Whether, at `time` on the board's clock, the blink shows the cell with
// all dots on. Phases start at time zero: off first, then on.
bool BlinkPhaseAt(std::chrono::nanoseconds time);

// What the glass shows. Dark positions (display off, or the second-line rows
// while the controller is in one-line mode) hold a blank code, so nothing is
// lit there; the cursor only sits on a lit position.
lcdpicture::LcdView PictureOf(const hd44780::View &view, std::chrono::nanoseconds time);

} // namespace board_picture
