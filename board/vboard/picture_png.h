// The dot-matrix picture of what a board shows, as PNG bytes for
// `vboard show --png`.
#pragma once

#include <cstdint>
#include <vector>

#include "lcd_view.h"

namespace vboard {

// Renders what the glass shows (board_picture::PictureOf) through the
// drawing module, loaded on the first picture; no display is needed. Empty
// on failure (the first one says why on stderr).
std::vector<uint8_t> PicturePng(const lcdpicture::LcdView &picture);

} // namespace vboard
