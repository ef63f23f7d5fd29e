// Quasel driving the display of a real board through the real stand-in,
// and the stand-in's names of its error codes.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "board_fixture.h"
#include "board_platform.h"

namespace {

// One blank row of a 20-column display. Rows come back padded to their full width, so an unlit or
// empty row equals this, not an empty string.
const std::string kTwentySpaces(20, ' ');

TEST_F(BoardTest, ClockLineAndTextLineReachTheDisplay)
{
	Connect();
	// 0x5C shows as the yen sign and 0xB1 as half-width katakana A under ROM A00.
	const char line1[] = "12/31 23:59:58 \x5C\xB1  !";
	ASSERT_EQ(ATF_LCDWriteReg(handle_, LCD_HOME), BRT_SUCCESS);
	// The text is exactly 20 characters: 15 up to the space after the seconds, two character codes
	// above or outside plain ASCII text, two spaces and the exclamation mark. The last column is
	// therefore checked too.
	ASSERT_EQ(ATF_LCDPuts(handle_, line1), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDWriteReg(handle_, LCD_LINE2), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDPuts(handle_, "ABC"), BRT_SUCCESS);

	uint8_t status = 0xEE;
	ASSERT_EQ(ATF_LCDReadReg(handle_, &status), BRT_SUCCESS);
	EXPECT_EQ(status, 0x43); // BF = 0, AC just past "ABC" on line 2

	const auto lines = board_->Lines();
	ASSERT_EQ(lines.size(), 2u);
	// The picture is UTF-8, so this row is 20 columns but 23 bytes: the yen sign takes two bytes
	// and the katakana three. Comparing byte lengths with the column count would fail here.
	EXPECT_EQ(lines[0], "12/31 23:59:58 \u00a5\uff71  !");
	EXPECT_EQ(lines[1], "ABC" + std::string(17, ' '));
}

TEST_F(BoardTest, ReadDataAfterSettingAnAddressReturnsTheCharacterThere)
{
	Connect();
	ASSERT_EQ(ATF_LCDPuts(handle_, "HELLO"), BRT_SUCCESS);
	// 0x80 is the set-address command for display memory and the low bits are the cell, so the
	// reads start at index 1 of HELLO. Without it they would start behind the text.
	ASSERT_EQ(ATF_LCDWriteReg(handle_, 0x80 | 0x01), BRT_SUCCESS);
	uint8_t byte = 0;
	ASSERT_EQ(ATF_LCDReadData(handle_, &byte), BRT_SUCCESS);
	EXPECT_EQ(byte, 'E');
	ASSERT_EQ(ATF_LCDReadData(handle_, &byte), BRT_SUCCESS);
	EXPECT_EQ(byte, 'L');
	uint8_t status = 0;
	ASSERT_EQ(ATF_LCDReadReg(handle_, &status), BRT_SUCCESS);
	EXPECT_EQ(status, 0x03); // two reads moved AC from 1 to 3
}

TEST_F(BoardTest, DisplayStaysDarkUntilSwitchedOnAndLineTwoNeedsTheInit)
{
	handle_ = BRT_Open(0);
	ASSERT_NE(handle_, 0u);
	ASSERT_EQ(ATF_LCDAttach(handle_), BRT_SUCCESS);
	// Without user command 6 the controller is in its reset state: one-line
	// mode and display off.
	ASSERT_EQ(ATF_LCDWriteReg(handle_, LCD_DISPLAY_ON), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDPuts(handle_, "X"), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDWriteReg(handle_, LCD_LINE2), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDPuts(handle_, "Y"), BRT_SUCCESS);
	auto lines = board_->Lines();
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0].substr(0, 1), "X");
	EXPECT_EQ(lines[1], kTwentySpaces);

	ASSERT_EQ(ATF_LCDWriteReg(handle_, 0x08), BRT_SUCCESS); // display off
	lines = board_->Lines();
	// Switching the display off blanks the picture only; X stays in display memory.
	EXPECT_EQ(lines[0], kTwentySpaces);
}

TEST_F(BoardTest, ShowJsonReportsControllerAndModuleState)
{
	Connect();
	ASSERT_EQ(ATF_LCDPuts(handle_, "AB\"\\"), BRT_SUCCESS); // a quote and 0x5C, the yen sign
	ASSERT_EQ(ATF_LCDWriteReg(handle_, LCD_LINE2), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDPuts(handle_, "x"), BRT_SUCCESS);
	// The write below goes to character memory from here on, so the display text must already be
	// in place. Any later ATF_LCDPuts would need a display address set first.
	ASSERT_EQ(ATF_LCDWriteReg(handle_, 0x40 | 0x08), BRT_SUCCESS); // CGRAM character 1, row 0
	ASSERT_EQ(ATF_LCDWriteData(handle_, 0x1F), BRT_SUCCESS);

	const std::string text = board_->Show(true);
	ASSERT_FALSE(text.empty());
	EXPECT_EQ(text.back(), '\n');
	// The ordered variant keeps the keys as they stand in the text; plain nlohmann::json sorts
	// them, and the key list below could not check their order.
	const auto json = nlohmann::ordered_json::parse(text);

	std::vector<std::string> keys;
	for (const auto &item : json.items())
		keys.push_back(item.key());
	EXPECT_EQ(keys, (std::vector<std::string>{"board", "geometry", "addressing", "lines", "held", "controller", "module"}));
	EXPECT_EQ(json["board"], 0);
	EXPECT_EQ(json["geometry"], "20x2");
	EXPECT_EQ(json["addressing"], "lines");
	// The quote must arrive escaped in the JSON text for the parse to give it back. Widths add up
	// to 20: 4 + 16 and 1 + 19.
	EXPECT_EQ(json["lines"], nlohmann::json::array({"AB\"\u00a5" + std::string(16, ' '), "x" + std::string(19, ' ')}));
	EXPECT_EQ(json["held"], true);

	const auto &controller = json["controller"];
	std::vector<uint8_t> ddram(80, ' ');
	ddram[0] = 'A', ddram[1] = 'B', ddram[2] = '"', ddram[3] = 0x5C, ddram[40] = 'x';
	EXPECT_EQ(controller["ddram"].get<std::vector<uint8_t>>(), ddram);
	std::vector<uint8_t> cgram(64, 0);
	// Each character has 8 rows, so character 1, row 0 is byte 8. The write then moves the address
	// counter on to 9.
	cgram[8] = 0x1F;
	EXPECT_EQ(controller["cgram"].get<std::vector<uint8_t>>(), cgram);
	EXPECT_EQ(controller["ac"], 9);
	EXPECT_EQ(controller["ac_ram"], "cgram");
	EXPECT_EQ(controller["display_shift"], 0);
	for (const auto &[flag, value] : std::vector<std::pair<const char *, bool>>{{"display_on", true},
	                                                                            {"cursor_on", false},
	                                                                            {"blink_on", false},
	                                                                            {"increment", true},
	                                                                            {"entry_shift", false},
	                                                                            {"eight_bit", true},
	                                                                            {"two_lines", true},
	                                                                            {"font_5x10", false}})
		EXPECT_EQ(controller[flag], value) << flag;
	// Only the types of these two are checked; no value is pinned.
	EXPECT_TRUE(controller["busy"].is_boolean());
	EXPECT_TRUE(controller["dr"].is_number_unsigned());
	EXPECT_EQ(controller["ignored_while_busy"], 0);

	EXPECT_EQ(json["module"], nlohmann::ordered_json::parse(R"({"state":"running","name":"Quasel","display_port":0,)"
	                                                        R"("selected_port":0,"byte_fetched":false})"));
}

TEST_F(BoardTest, ModuleCommandsFailDistinctly)
{
	Connect();
	uint32_t count = 0;
	uint8_t byte = 0;
	EXPECT_EQ(BRT_Read(handle_, &byte, 1, &count), BRT_ERROR_NOTHING_TO_READ);
	EXPECT_EQ(BRT_ATFUserCommand(handle_, 9, 0, 0, nullptr, 0), BRT_ERROR_UNKNOWN_COMMAND);
	// The first parameter carries the text length and must match the block: 3 against 4 bytes is
	// refused.
	EXPECT_EQ(BRT_ATFUserCommand(handle_, 7, 3, 0, "ABCD", 4), BRT_ERROR_INVALID_PARAM);
	// A fetched byte is for the very next read only.
	ASSERT_EQ(BRT_ATFUserCommand(handle_, 2, 0, 0, nullptr, 0), BRT_SUCCESS);
	// Reading the status leaves the address counter where it was, so Z lands in the first column,
	// where the last check of this test looks for it.
	ASSERT_EQ(BRT_ATFUserCommand(handle_, 5, 'Z', 0, nullptr, 0), BRT_SUCCESS);
	EXPECT_EQ(BRT_Read(handle_, &byte, 1, &count), BRT_ERROR_NOTHING_TO_READ);

	ASSERT_EQ(ATF_LCDDetach(handle_), BRT_SUCCESS);
	EXPECT_EQ(ATF_LCDWriteData(handle_, 'A'), BRT_ERROR_NO_MODULE);
	ASSERT_EQ(ATF_LCDAttach(handle_), BRT_SUCCESS);
	// Initialising drops the module that the attach has just loaded, so the next write fails just
	// as it does after a detach.
	ASSERT_EQ(BRT_Initialize(handle_), BRT_SUCCESS);
	EXPECT_EQ(ATF_LCDWriteData(handle_, 'A'), BRT_ERROR_NO_MODULE);
	// Neither stopping the module nor initialising the board touched the display.
	EXPECT_EQ(board_->Lines()[0].substr(0, 1), "Z");
}

TEST_F(BoardTest, AnotherPortHasNoDisplay)
{
	Connect();
	ASSERT_EQ(ATF_LCDSetPort(handle_, 0x1C0), BRT_SUCCESS);
	EXPECT_EQ(ATF_LCDWriteData(handle_, 'Q'), BRT_ERROR_NO_DISPLAY);
	uint8_t status = 0;
	EXPECT_EQ(ATF_LCDReadReg(handle_, &status), BRT_ERROR_NO_DISPLAY);
	ASSERT_EQ(ATF_LCDSetPort(handle_, 0), BRT_SUCCESS);
	// R lands in the first column because the refused Q never reached the display and did not move
	// its address.
	ASSERT_EQ(ATF_LCDWriteData(handle_, 'R'), BRT_SUCCESS);
	EXPECT_EQ(board_->Lines()[0].substr(0, 1), "R");
}

TEST_F(BoardTest, SeveralBoardsAreKeptApart)
{
	auto second = StartBoard(7, {"--geometry", "16x2"});
	ASSERT_TRUE(second->Ready());
	Connect();
	const BRT_HANDLE other = BRT_Open(7);
	ASSERT_NE(other, 0u);
	ASSERT_NE(other, handle_);
	ASSERT_EQ(ATF_LCDAttach(other), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDInit(other), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDWriteReg(other, LCD_DISPLAY_ON), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDPuts(other, "seven"), BRT_SUCCESS);
	// Both handles are attached before either board is checked, so text sent to the wrong board
	// would show up in one of the two rows below.
	ASSERT_EQ(ATF_LCDPuts(handle_, "zero"), BRT_SUCCESS);
	EXPECT_EQ(second->Lines()[0], "seven" + std::string(11, ' '));
	EXPECT_EQ(board_->Lines()[0], "zero" + std::string(16, ' '));
	EXPECT_EQ(BRT_Close(other), BRT_SUCCESS);
	// A closed handle's number is forgotten, so a second close reports it as not found.
	EXPECT_EQ(BRT_Close(other), BRT_ERROR_NOT_FOUND);
}

TEST_F(BoardTest, ErrorHelpersNameEveryCode)
{
	EXPECT_STREQ(BRT_ErrorName(BRT_ERROR_TIMEOUT), "BRT_ERROR_TIMEOUT");
	EXPECT_STREQ(BRT_ErrorName(BRT_ERROR_MODULE_REFUSED), "BRT_ERROR_MODULE_REFUSED");
	EXPECT_STREQ(BRT_ErrorName(12345), "BRT_ERROR_OTHER");
	std::set<std::string> sentences;
	for (int32_t code = -99; code <= 0; ++code) {
		if (std::string(BRT_ErrorName(code)) != "BRT_ERROR_OTHER") {
			// insert gives false for a sentence already in the set, so two named codes that share
			// a sentence fail here.
			EXPECT_TRUE(sentences.insert(BRT_StrError(code)).second) << code;
		}
	}
	// The lower bound keeps the loop from passing with few or no named codes.
	EXPECT_GE(sentences.size(), 23u);
}

// The library's exports, which a program that looks them up calls, say what
// the header's inline forms say.
TEST_F(BoardTest, ExportedErrorHelpersAgreeWithTheHeader)
{
	using Helper = const char *(BRT_CALL *)(int32_t);
	const auto name = reinterpret_cast<Helper>(board_platform::StandInExport("BRT_ErrorName"));
	const auto sentence = reinterpret_cast<Helper>(board_platform::StandInExport("BRT_StrError"));
	// Both lookups must have succeeded before the loop calls through the pointers.
	ASSERT_TRUE(name && sentence);
	// The range goes one step past -99 to 0 at each end, and codes without a name are compared as
	// well, so the fallback texts must agree too.
	for (int32_t code = -100; code <= 1; ++code) {
		EXPECT_STREQ(name(code), BRT_ErrorName(code)) << code;
		EXPECT_STREQ(sentence(code), BRT_StrError(code)) << code;
	}
}

} // namespace
