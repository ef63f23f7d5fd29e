// A board of every geometry, driven by Quasel as a program would: the text
// of a full first row lands as the geometry's addressing has it, and the
// board's JSON names the geometry and its addressing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board_fixture.h"
#include "lcd_api.h"

namespace {

struct GeometryCase {
	const char *name;
	int columns;
	int rows;
	const char *addressing;
};

const GeometryCase kGeometries[] = {
    {"8x1", 8, 1, "lines"},   {"16x1", 16, 1, "lines"}, {"16x1h", 16, 1, "halves"}, {"8x2", 8, 2, "lines"},
    {"16x2", 16, 2, "lines"}, {"16x4", 16, 4, "lines"}, {"20x1", 20, 1, "lines"},   {"20x2", 20, 2, "lines"},
    {"20x4", 20, 4, "lines"}, {"24x2", 24, 2, "lines"}, {"40x1", 40, 1, "lines"},   {"40x2", 40, 2, "lines"},
};

class GeometryBoardTest : public BoardTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(GeometryBoardTest, FirstRowAndJsonFollowTheGeometry)
{
	const GeometryCase &c = GetParam();
	auto board = StartBoard(3, {"--geometry", c.name});
	ASSERT_TRUE(board->Ready());
	Connect();
	const BRT_HANDLE handle = BRT_Open(3);
	ASSERT_NE(handle, 0u);
	ASSERT_EQ(ATF_LCDAttach(handle), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDInit(handle), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDWriteReg(handle, LCD_DISPLAY_ON), BRT_SUCCESS);
	const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
	const std::string text = alphabet.substr(0, static_cast<std::size_t>(c.columns));
	ASSERT_EQ(ATF_LCDPuts(handle, text.c_str()), BRT_SUCCESS);

	const auto json = nlohmann::json::parse(board->Show(true));
	EXPECT_EQ(json["geometry"], c.name);
	EXPECT_EQ(json["addressing"], c.addressing);
	std::vector<std::string> lines(static_cast<std::size_t>(c.rows), std::string(static_cast<std::size_t>(c.columns), ' '));
	// Halves: bytes 9 and on went to 0x08..., which the right half (0x40...) does not show.
	lines[0] = std::string(c.addressing) == "halves" ? text.substr(0, 8) + std::string(8, ' ') : text;
	EXPECT_EQ(json["lines"].get<std::vector<std::string>>(), lines);
	EXPECT_EQ(BRT_Close(handle), BRT_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Vboard, GeometryBoardTest, ::testing::ValuesIn(kGeometries),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
