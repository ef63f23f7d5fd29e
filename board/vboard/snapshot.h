// What a board shows, as text: the visible lines in UTF-8 and a JSON
// document with the controller and module state.
#pragma once

#include <string>
#include <vector>

#include "board.h"
#include "serial_adapter.h"

namespace vboard {

// One string per row, `columns` characters each (character ROM A00; CGRAM
// characters as a placeholder; dark positions as spaces).
std::vector<std::string> VisibleLines(const hd44780::View &view);

// The lines joined with newlines, each line ending in one.
std::string LinesText(const hd44780::View &view);

// {"board", "geometry", "addressing", "lines", "held", "controller": {...},
// "module": {...}}, "addressing" being "lines" or "halves" (Geometry),
// and "serial": {...} on a board with a serial adapter.
std::string SnapshotJson(const Board &board, bool held, const SerialStatus *serial = nullptr);

// The line under the display in vboard's console: board number, geometry,
// module, and whether a host holds the board.
std::string StatusLine(const Board &board, const hd44780::View &view, bool held);

} // namespace vboard
