/*
 * Works out what a glass position shows from a View, without changing it: the DDRAM address there
 * after the shift, its character code and whether the cursor sits on it.
 */
#include "view.h"

namespace hd44780 {

uint8_t DdramAddressOfCell(bool twoLines, std::size_t cell)
{
	if (!twoLines || cell < 40)
		return static_cast<uint8_t>(cell);
	return static_cast<uint8_t>(0x40 + (cell - 40));
}

std::size_t CellOfDdramAddress(bool twoLines, uint8_t address)
{
	if (!twoLines)
		return address % kDdramSize;
	return address >= 0x40 ? (address - 0x40) % 40 + 40 : address % 40;
}

uint8_t VisibleAddress(const View &view, uint8_t row, uint8_t column)
{
	const LinePosition at = PositionOnLines(view.geometry, row, column);
	const unsigned start = at.offset + view.displayShift;
	if (!view.twoLines)
		return static_cast<uint8_t>(start % kDdramSize);
	// The shift wraps within the line: offset 20 with shift 25 gives 45, which is cell 5.
	return static_cast<uint8_t>((at.line ? 0x40 : 0x00) + start % 40);
}

std::optional<uint8_t> VisibleCode(const View &view, uint8_t row, uint8_t column)
{
	// With one line set up, positions wired to the second line show nothing, and CursorAt then
	// finds no cursor there.
	if (!view.displayOn || (!view.twoLines && PositionOnLines(view.geometry, row, column).line == 1))
		return std::nullopt;
	const uint8_t address = VisibleAddress(view, row, column);
	return view.ddram[CellOfDdramAddress(view.twoLines, address)];
}

bool CursorAt(const View &view, uint8_t row, uint8_t column)
{
	if (!(view.cursorOn || view.blinkOn) || view.acSelectsCgram)
		return false;
	if (!VisibleCode(view, row, column))
		return false;
	return VisibleAddress(view, row, column) == view.addressCounter;
}

uint8_t CgramRowAddress(uint8_t code, uint8_t row, bool font5x10)
{
	// A 5x10 character takes 16 bytes, so codes 2 and 3 share one: code 3, row 2 is 0x12 here but
	// 0x1A in 5x8.
	if (font5x10)
		return static_cast<uint8_t>((((code & 0x07) >> 1) << 4) | (row & 0x0F));
	return static_cast<uint8_t>(((code & 0x07) << 3) | (row & 0x07));
}

} // namespace hd44780
