// The dots one cell lights: its glyph with the cursor and blink laid over it.
#pragma once

#include "lcd_view.h"

namespace lcdpicture {

// The 5x8 dots lit in a visible cell. Nothing is lit while the display is off;
// the cursor cell ORs the underline into row 8 when the cursor is on, and shows
// all 40 dots during the lit blink phase. A cell outside the geometry is blank.
GlyphRows cellDots(const LcdView &view, CellPos cell);

} // namespace lcdpicture
