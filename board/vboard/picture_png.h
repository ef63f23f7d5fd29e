// The dot-matrix picture of what a board shows, as PNG bytes for
// `vboard show --png`.
#pragma once

#include <cstdint>
#include <vector>

#include "hd44780/controller.h"

namespace vboard {

// Renders `view` with the blink phase at board time `now`. Needs only
// QtGui: no application object and no display.
std::vector<uint8_t> PicturePng(const hd44780::View &view, hd44780::Instant now);

} // namespace vboard
