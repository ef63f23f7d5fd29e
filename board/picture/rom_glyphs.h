// The drawn character ROM A00 as a table, generated at build time from rom_glyphs.txt.
#pragma once

#include "glyph.h"

namespace lcdpicture {

extern const std::array<GlyphRows, 256> kRomA00;

} // namespace lcdpicture
