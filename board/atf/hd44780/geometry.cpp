/*
 * Holds the one table of module sizes and maps glass cells to controller lines. The support check,
 * the lookup by name and the printed list all walk kGeometries, so a new entry reaches all three;
 * NameOf builds its text itself, so table names must keep to its pattern.
 */
#include "geometry.h"

namespace hd44780 {
namespace {

constexpr NamedGeometry kGeometries[] = {
    {"8x1", {8, 1}},   {"16x1", {16, 1}}, {"16x1h", {16, 1, Addressing::Halves}},
    {"8x2", {8, 2}},   {"16x2", {16, 2}}, {"16x4", {16, 4}},
    {"20x1", {20, 1}}, {"20x2", {20, 2}}, {"20x4", {20, 4}},
    {"24x2", {24, 2}}, {"40x1", {40, 1}}, {"40x2", {40, 2}},
};

} // namespace

std::span<const NamedGeometry> Geometries() { return kGeometries; }

bool IsSupportedGeometry(Geometry g)
{
	for (const NamedGeometry &named : kGeometries)
		if (named.geometry == g)
			return true;
	return false;
}

std::optional<Geometry> GeometryNamed(std::string_view name)
{
	for (const NamedGeometry &named : kGeometries)
		if (name == named.name)
			return named.geometry;
	return std::nullopt;
}

std::string NameOf(Geometry g)
{
	return std::to_string(g.columns) + "x" + std::to_string(g.rows) + (g.addressing == Addressing::Halves ? "h" : "");
}

std::string GeometryNames()
{
	std::string names;
	const std::size_t count = std::size(kGeometries);
	for (std::size_t i = 0; i < count; ++i)
		names += std::string(i == 0 ? "" : i + 1 == count ? " or " : ", ") + kGeometries[i].name;
	return names;
}

const char *AddressingName(Addressing addressing) { return addressing == Addressing::Halves ? "halves" : "lines"; }

LinePosition PositionOnLines(Geometry g, uint8_t row, uint8_t column)
{
	if (g.addressing == Addressing::Halves) {
		const unsigned half = g.columns / 2u;
		return {static_cast<uint8_t>(column / half), column % half};
	}
	return {static_cast<uint8_t>(row % 2), (row / 2u) * g.columns + column};
}

} // namespace hd44780
