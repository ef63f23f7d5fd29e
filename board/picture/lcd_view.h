// What the display shows at one moment: the input of the LCD picture.
// The controller model fills it; nothing here knows about DDRAM addresses,
// display shift or the address counter.
#pragma once

#include "glyph.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lcdpicture {

// A visible cell: column 0 is the leftmost, row 0 the top line.
struct CellPos {
	int column = 0;
	int row = 0;
	friend bool operator==(const CellPos &, const CellPos &) = default;
};

struct LcdView {
	int columns = 20;
	int rows = 2;
	// Character code of each visible cell, row after row (columns * rows codes).
	// A cell beyond the end of the vector shows blank.
	std::vector<std::uint8_t> cells;
	Cgram cgram{};
	bool displayOn = false;
	bool cursorOn = false;   // underline on the 8th row of the cursor cell
	bool blinkOn = false;    // the cursor cell alternates with all dots on
	bool blinkPhase = false; // true in the half of the blink period when all dots are on
	// The cell of the address counter; none when it points at CGRAM or at a
	// DDRAM address outside the visible window.
	std::optional<CellPos> cursor;
	friend bool operator==(const LcdView &, const LcdView &) = default;
};

// A view of columns x rows cells all holding code 0x20, display on, no cursor.
LcdView blankView(int columns, int rows);

// Writes the bytes into row `row` from column 0; bytes past the last column are dropped.
void putText(LcdView &view, int row, const std::vector<std::uint8_t> &bytes);

} // namespace lcdpicture
