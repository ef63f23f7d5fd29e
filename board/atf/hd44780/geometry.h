// The glass of a module: how many characters across and down, and how its
// cells map onto the controller's two lines of DDRAM.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hd44780 {

// How the glass is wired to the controller's lines.
enum class Addressing : uint8_t {
	// Each row is a stretch of a line: rows 0 and 1 are lines 1 and 2 from
	// their first cell, rows 2 and 3 continue them after `columns` cells.
	Lines,
	// One row in two halves: the left half is line 1 from 0x00, the right
	// half line 2 from 0x40 (a 16x1 module built on the 8x2 layout).
	Halves,
};

struct Geometry {
	uint8_t columns = 20;
	uint8_t rows = 2;
	Addressing addressing = Addressing::Lines;
	friend bool operator==(const Geometry &, const Geometry &) = default;
};

// The geometries a module can have, with their names: 8x1, 16x1 (one line),
// 16x1h (two halves), 8x2, 16x2, 16x4, 20x1, 20x2, 20x4, 24x2, 40x1, 40x2.
struct NamedGeometry {
	const char *name;
	Geometry geometry;
};
std::span<const NamedGeometry> Geometries();

bool IsSupportedGeometry(Geometry g);
// The geometry called `name`, if it is one of Geometries().
std::optional<Geometry> GeometryNamed(std::string_view name);
// The name of `g` ("WxH", with "h" for halves).
std::string NameOf(Geometry g);
// The names of Geometries(), joined by ", " with "or" before the last.
std::string GeometryNames();
// "lines" or "halves".
const char *AddressingName(Addressing addressing);

// Where glass position (row, column) sits on the controller's lines: line
// 0 or 1, and how many cells from the line's first one (before any shift).
struct LinePosition {
	uint8_t line;
	unsigned offset;
};
LinePosition PositionOnLines(Geometry g, uint8_t row, uint8_t column);

} // namespace hd44780
