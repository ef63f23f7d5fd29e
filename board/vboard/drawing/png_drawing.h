// The dot-matrix picture of what a board shows, as PNG bytes for
// `vboard show --png`.
#pragma once

#include <cstdint>
#include <vector>

#include "lcd_view.h"

namespace vboard_drawing {

// Renders what the glass shows. Needs only QtGui: no application object
// and no display. Empty on failure.
std::vector<uint8_t> Png(const lcdpicture::LcdView &picture);

} // namespace vboard_drawing
