// Every module geometry: which DDRAM address each glass cell shows, where
// text written past a row's end lands, and how the names read.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hd44780/controller.h"

namespace {

using namespace std::chrono_literals;
using hd44780::Geometry;
using hd44780::Register;

// A stretch of a glass row: from `column` on it shows DDRAM from `address`.
struct Stretch {
	uint8_t column;
	uint8_t address;
};

struct GeometryCase {
	const char *name;
	Geometry geometry;
	std::vector<std::vector<Stretch>> rows; // in two-line mode, unshifted
	// Where the byte written after the last cell of row 0's first stretch
	// shows (row, column), if anywhere.
	std::optional<std::pair<uint8_t, uint8_t>> next;
};

void PrintTo(const GeometryCase &c, std::ostream *os) { *os << c.name; }

const hd44780::Addressing kHalves = hd44780::Addressing::Halves;

const GeometryCase kGeometries[] = {
    {"8x1", {8, 1}, {{{0, 0x00}}}, std::nullopt},
    {"16x1", {16, 1}, {{{0, 0x00}}}, std::nullopt},
    {"16x1h", {16, 1, kHalves}, {{{0, 0x00}, {8, 0x40}}}, std::nullopt},
    {"8x2", {8, 2}, {{{0, 0x00}}, {{0, 0x40}}}, std::nullopt},
    {"16x2", {16, 2}, {{{0, 0x00}}, {{0, 0x40}}}, std::nullopt},
    {"16x4", {16, 4}, {{{0, 0x00}}, {{0, 0x40}}, {{0, 0x10}}, {{0, 0x50}}}, std::pair<uint8_t, uint8_t>{2, 0}},
    {"20x1", {20, 1}, {{{0, 0x00}}}, std::nullopt},
    {"20x2", {20, 2}, {{{0, 0x00}}, {{0, 0x40}}}, std::nullopt},
    {"20x4", {20, 4}, {{{0, 0x00}}, {{0, 0x40}}, {{0, 0x14}}, {{0, 0x54}}}, std::pair<uint8_t, uint8_t>{2, 0}},
    {"24x2", {24, 2}, {{{0, 0x00}}, {{0, 0x40}}}, std::nullopt},
    {"40x1", {40, 1}, {{{0, 0x00}}}, std::nullopt}, // 0x27 wraps to 0x40: line 2, not on the glass
    {"40x2", {40, 2}, {{{0, 0x00}}, {{0, 0x40}}}, std::pair<uint8_t, uint8_t>{1, 0}},
};

// A controller set up as the module's Init does (two lines, display on).
struct Module {
	explicit Module(Geometry g) : chip(g, now)
	{
		for (uint8_t instruction : {0x38, 0x0C, 0x01, 0x06})
			Send(Register::Instruction, instruction);
	}
	void Send(Register rs, uint8_t byte)
	{
		now = std::max(now, chip.BusyUntil());
		ASSERT_TRUE(chip.Write(rs, byte, now));
		now = chip.BusyUntil();
	}
	hd44780::View View() const { return chip.Snapshot(now); }

	hd44780::Instant now{1s};
	hd44780::Controller chip;
};

class GeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryTest, NameAndSupport)
{
	const GeometryCase &c = GetParam();
	EXPECT_TRUE(hd44780::IsSupportedGeometry(c.geometry));
	EXPECT_EQ(hd44780::NameOf(c.geometry), c.name);
	EXPECT_EQ(hd44780::GeometryNamed(c.name), c.geometry);
	EXPECT_NE(hd44780::GeometryNames().find(c.name), std::string::npos);
	EXPECT_EQ(c.rows.size(), c.geometry.rows);
}

TEST_P(GeometryTest, EveryCellShowsItsDdramAddress)
{
	const GeometryCase &c = GetParam();
	const hd44780::View view = Module(c.geometry).View();
	for (uint8_t row = 0; row < c.geometry.rows; ++row) {
		const std::vector<Stretch> &stretches = c.rows[row];
		for (uint8_t column = 0; column < c.geometry.columns; ++column) {
			std::size_t s = stretches.size() - 1;
			while (stretches[s].column > column)
				--s;
			const uint8_t expected = static_cast<uint8_t>(stretches[s].address + (column - stretches[s].column));
			EXPECT_EQ(hd44780::VisibleAddress(view, row, column), expected) << int(row) << "," << int(column);
		}
	}
}

TEST_P(GeometryTest, TextPastTheFirstStretchLandsWhereTheAddressCounterWraps)
{
	const GeometryCase &c = GetParam();
	Module module(c.geometry);
	const uint8_t length = c.rows[0].size() > 1 ? c.rows[0][1].column : c.geometry.columns;
	for (uint8_t i = 0; i < length; ++i)
		module.Send(Register::Data, 'a');
	module.Send(Register::Data, 'Z');
	std::optional<std::pair<uint8_t, uint8_t>> seen;
	const hd44780::View view = module.View();
	for (uint8_t row = 0; row < c.geometry.rows; ++row)
		for (uint8_t column = 0; column < c.geometry.columns; ++column)
			if (hd44780::VisibleCode(view, row, column) == 'Z')
				seen = std::pair{row, column};
	EXPECT_EQ(seen, c.next);
}

INSTANTIATE_TEST_SUITE_P(Modules, GeometryTest, ::testing::ValuesIn(kGeometries),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Geometry, TheTableHoldsEveryCaseAndNoOther)
{
	EXPECT_EQ(hd44780::Geometries().size(), std::size(kGeometries));
	EXPECT_FALSE(hd44780::IsSupportedGeometry({20, 2, hd44780::Addressing::Halves}));
	EXPECT_FALSE(hd44780::GeometryNamed("20x3"));
	EXPECT_FALSE(hd44780::GeometryNamed("20x2h"));
	EXPECT_FALSE(hd44780::GeometryNamed("16X2"));
}

// In one-line mode line 2 is dark: a 16x1h shows its left half only.
TEST(Geometry, HalvesNeedTwoLineMode)
{
	Module module({16, 1, hd44780::Addressing::Halves});
	module.Send(Register::Instruction, 0x30);
	const hd44780::View view = module.View();
	EXPECT_TRUE(hd44780::VisibleCode(view, 0, 7));
	EXPECT_FALSE(hd44780::VisibleCode(view, 0, 8));
	EXPECT_EQ(hd44780::VisibleAddress(view, 0, 7), 0x07);
}

} // namespace
