// The boards file's lines: what each good line makes and why each bad one is
// bad, as brantor-boards shows it.
#include <gtest/gtest.h>

#include <string>

#include "boards_file.h"

namespace {

boards::BoardsFile ParseText(const std::string &text)
{
	return boards::Parse({reinterpret_cast<const uint8_t *>(text.data()), text.size()});
}

TEST(BoardsFile, GoodLinesMakeTheirBoards)
{
	const auto file = ParseText("# my displays\n"
	                            "board 0 serial /dev/ttyUSB0\n"
	                            "\n"
	                            "  board 3\tserial /dev/ttyACM1 framing=pertelian baud=19200   # the shelf\n"
	                            "board 1 i2c /dev/i2c-1 0x27\n"
	                            "board 2 i2c /dev/i2c-0 63 wiring=lcdproc rw=no\n"
	                            "board 7 virtual\r\n");
	ASSERT_TRUE(file.Good()) << file.bad[0].why;
	ASSERT_EQ(file.boards.size(), 5u);

	const auto *serial = file.Find(0);
	ASSERT_NE(serial, nullptr);
	EXPECT_EQ(serial->kind, boards::Kind::Serial);
	EXPECT_EQ(serial->line, 2u);
	EXPECT_EQ(serial->serial.device, "/dev/ttyUSB0");
	EXPECT_EQ(serial->serial.framing, "lcdserializer");
	EXPECT_EQ(serial->serial.baud, 0u); // the framing's own

	const auto *shelf = file.Find(3);
	ASSERT_NE(shelf, nullptr);
	EXPECT_EQ(shelf->serial.framing, "pertelian");
	EXPECT_EQ(shelf->serial.baud, 19200u);

	const auto *i2c = file.Find(1);
	ASSERT_NE(i2c, nullptr);
	EXPECT_EQ(i2c->kind, boards::Kind::I2c);
	EXPECT_EQ(i2c->i2c.device, "/dev/i2c-1");
	EXPECT_EQ(i2c->i2c.address, 0x27);
	EXPECT_EQ(i2c->i2c.wiring, "backpack");
	EXPECT_TRUE(i2c->i2c.rw);

	const auto *lcdproc = file.Find(2);
	ASSERT_NE(lcdproc, nullptr);
	EXPECT_EQ(lcdproc->i2c.address, 63);
	EXPECT_EQ(lcdproc->i2c.wiring, "lcdproc");
	EXPECT_FALSE(lcdproc->i2c.rw);

	ASSERT_NE(file.Find(7), nullptr);
	EXPECT_EQ(file.Find(7)->kind, boards::Kind::Virtual);
	EXPECT_EQ(file.Find(4), nullptr);
	EXPECT_FALSE(file.Names(4));
}

TEST(BoardsFile, FramingNamesAsLcddTakesThem)
{
	const auto file = ParseText("board 0 serial /dev/ttyS0 framing=EZIO\n");
	ASSERT_TRUE(file.Good());
	EXPECT_EQ(file.Find(0)->serial.framing, "ezio");
}

struct BadCase {
	const char *line;
	const char *why; // a part of the message
	bool namesBoard; // the line's board number is known
};

class BadLines : public testing::TestWithParam<BadCase> {};

TEST_P(BadLines, IsReportedWithItsNumberAndWhy)
{
	const BadCase &c = GetParam();
	const auto file = ParseText(std::string("board 9 virtual\n# a comment\n") + c.line + "\n");
	ASSERT_EQ(file.bad.size(), 1u) << c.line;
	EXPECT_EQ(file.bad[0].line, 3u);
	EXPECT_NE(file.bad[0].why.find(c.why), std::string::npos) << file.bad[0].why;
	EXPECT_EQ(file.bad[0].board.has_value(), c.namesBoard);
	EXPECT_FALSE(file.Good());
	// The good line beside it still parses, and the board it names is known.
	EXPECT_NE(file.Find(9), nullptr);
	EXPECT_TRUE(file.Names(9));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadLines,
    testing::Values(
        BadCase{"bored 0 serial /dev/ttyS0", "the first word of a line is \"board\", not \"bored\"", false},
        BadCase{"board", "board wants a number", false}, BadCase{"board x serial /dev/ttyS0", "\"x\" is not a number", false},
        BadCase{"board -1 serial /dev/ttyS0", "\"-1\" is not a number", false},
        BadCase{"board 4294967296 virtual", "is not a number", false}, BadCase{"board 0", "board 0 wants a kind", true},
        BadCase{"board 0 usb /dev/ttyS0", "unknown kind \"usb\"", true}, BadCase{"board 0 serial", "serial wants a device", true},
        BadCase{"board 0 serial ttyUSB0", "device \"ttyUSB0\" is not a path from /", true},
        BadCase{"board 0 serial /dev/ttyS0 framing=hd44780", "unknown framing \"hd44780\" (known: ", true},
        BadCase{"board 0 serial /dev/ttyS0 baud=9601", "baud \"9601\" is not one of", true},
        BadCase{"board 0 serial /dev/ttyS0 baud=", "baud \"\" is not one of", true},
        BadCase{"board 0 serial /dev/ttyS0 speed=9600", "unknown option \"speed=9600\"", true},
        BadCase{"board 0 serial /dev/ttyS0 baud=9600 baud=2400", "option \"baud\" given twice", true},
        BadCase{"board 0 serial /dev/ttyS0 9600", "unknown option \"9600\"", true},
        BadCase{"board 0 i2c /dev/i2c-1", "i2c wants a device and an address", true},
        BadCase{"board 0 i2c i2c-1 0x27", "device \"i2c-1\" is not a path from /", true},
        BadCase{"board 0 i2c /dev/i2c-1 0x78", "address \"0x78\" is not a 7-bit device address", true},
        BadCase{"board 0 i2c /dev/i2c-1 0x02", "is not a 7-bit device address", true},
        BadCase{"board 0 i2c /dev/i2c-1 0xZZ", "is not a 7-bit device address", true},
        BadCase{"board 0 i2c /dev/i2c-1 0x27 wiring=mjkdz", "unknown wiring \"mjkdz\"", true},
        BadCase{"board 0 i2c /dev/i2c-1 0x27 rw=1", "rw \"1\" is neither yes nor no", true},
        BadCase{"board 0 virtual /dev/ttyS0", "virtual takes nothing after it", true},
        BadCase{"board 9 serial /dev/ttyS0", "board 9 is named on line 1 already", true},
        BadCase{"board 0 serial /dev/tty\x01S0", "not printable ASCII", false}));

TEST(BoardsFile, EmptyAndCommentOnlyFilesNameNoBoard)
{
	for (const char *text : {"", "\n\n", "# nothing here\n   # nor here", "\t \r\n"}) {
		const auto file = ParseText(text);
		EXPECT_TRUE(file.Good()) << text;
		EXPECT_TRUE(file.boards.empty()) << text;
	}
}

TEST(BoardsFile, ALastLineWithoutNewlineCounts)
{
	const auto file = ParseText("board 0 virtual\nboard 1 serial /dev/ttyS1");
	ASSERT_TRUE(file.Good());
	EXPECT_NE(file.Find(1), nullptr);
}

} // namespace
