// A read-only picture of an HD44780 controller's state, for viewers and
// renderers: what is in the RAMs, where the address counter points, which
// modes are set, and which DDRAM cell each glass position shows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "geometry.h"

namespace hd44780 {

inline constexpr std::size_t kDdramSize = 80;
inline constexpr std::size_t kCgramSize = 64;

struct View {
	Geometry geometry;
	// The 80 DDRAM cells in address order: in two-line mode cells 0..39 hold
	// addresses 0x00-0x27 and cells 40..79 addresses 0x40-0x67; in one-line
	// mode cell i holds address i. Use DdramAddressOfCell/CellOfDdramAddress.
	std::array<uint8_t, kDdramSize> ddram{};
	std::array<uint8_t, kCgramSize> cgram{}; // 8 rows per 5x8 character, dots in bits 4..0
	uint8_t addressCounter = 0;              // AC, 7 bits
	bool acSelectsCgram = false;             // the last address instruction chose CGRAM
	uint8_t dataRegister = 0;                // DR, what the next data read returns
	uint8_t displayShift = 0;                // positions shifted left: 0..39 with two lines, 0..79 with one
	bool displayOn = false;                  // D
	bool cursorOn = false;                   // C: underline cursor on row 8
	bool blinkOn = false;                    // B: cursor cell alternates with all dots on
	bool increment = true;                   // I/D: AC +1 (true) or -1 after RAM access
	bool entryShift = false;                 // S: the display shifts on each DDRAM write
	bool eightBitBus = true;                 // DL
	bool twoLines = false;                   // N
	bool font5x10 = false;                   // F as set; it takes effect only with N=0
	bool busy = false;                       // BF at the moment of the snapshot
	uint32_t ignoredWhileBusy = 0;           // bus writes the controller did not accept

	friend bool operator==(const View &, const View &) = default;
};

// The DDRAM address held by cell `cell` (0..79) in the current line mode.
uint8_t DdramAddressOfCell(bool twoLines, std::size_t cell);
// The cell holding DDRAM address `address`, which must be valid for the mode.
std::size_t CellOfDdramAddress(bool twoLines, uint8_t address);

// The DDRAM address shown at glass position (row, column), display shift
// included, as the geometry's addressing maps it (PositionOnLines): rows
// of a 20x4 module are lines 1, 2, then the second halves of lines 1 and
// 2; a 16x1h module's row is line 1's first 8 cells, then line 2's.
uint8_t VisibleAddress(const View &view, uint8_t row, uint8_t column);

// The character code lit at (row, column), or nothing when that position is
// dark: display off, or a position on line 2 while the controller is in
// one-line mode.
std::optional<uint8_t> VisibleCode(const View &view, uint8_t row, uint8_t column);

// Whether the cursor (underline or blink) sits at (row, column).
bool CursorAt(const View &view, uint8_t row, uint8_t column);

// The CGRAM address of row `row` of the user character with code `code`
// (0x00-0x0F; bit 3 is ignored). 5x8: 8 characters of 8 rows;
// 5x10: 4 characters of 16 address slots, of which rows 0..10 are shown.
uint8_t CgramRowAddress(uint8_t code, uint8_t row, bool font5x10);

} // namespace hd44780
