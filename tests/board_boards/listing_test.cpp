// What brantor-boards prints for a file: each board with its kind, device
// and state, each bad line with its number and why, and what --check keeps.
#include <gtest/gtest.h>

#include <sstream>

#include "listing.h"

namespace {

boards::FoundFile Found(const std::string &text)
{
	boards::FoundFile found;
	found.state = boards::FileState::Read;
	found.place = {"/home/me/.config/brantor/boards.conf", "HOME"};
	found.content = boards::Parse({reinterpret_cast<const uint8_t *>(text.data()), text.size()});
	return found;
}

std::string Listing(const boards::FoundFile &found, bool problemsOnly, bool *good = nullptr,
                    const std::vector<uint32_t> &running = {})
{
	std::ostringstream out;
	const bool ok = brantor_boards::PrintListing(
	    found, {{"/a/boards.conf", "x"}, {"/etc/brantor/boards.conf", "system"}},
	    [](const boards::BoardEntry &entry) { return "state of " + std::to_string(entry.number); }, running, problemsOnly, out);
	if (good)
		*good = ok;
	return out.str();
}

TEST(Listing, EachBoardWithKindDeviceAndState)
{
	bool good = false;
	const std::string text = Listing(Found("board 0 serial /dev/ttyUSB0\n"
	                                       "board 1 serial /dev/ttyUSB1 framing=ezio\n"
	                                       "board 2 i2c /dev/i2c-1 39 rw=no\n"
	                                       "board 3 virtual\n"),
	                                 false, &good);
	EXPECT_TRUE(good);
	EXPECT_EQ(text, "boards file /home/me/.config/brantor/boards.conf (HOME)\n"
	                "board 0: serial /dev/ttyUSB0 (lcdserializer, 9600 baud): state of 0\n"
	                "board 1: serial /dev/ttyUSB1 (ezio, 2400 baud): state of 1\n"
	                "board 2: i2c /dev/i2c-1 0x27 (wiring backpack, RW tied low): state of 2\n"
	                "board 3: virtual (vboard --board 3): state of 3\n"
	                "any other board is virtual\n");
	EXPECT_EQ(Listing(Found("board 0 virtual\n"), true), "");
}

TEST(Listing, BadLinesWithTheirNumbers)
{
	bool good = true;
	const auto found = Found("board 0 serial /dev/ttyUSB0\n\nboard 1 serial /dev/ttyUSB1 baud=300\n");
	const std::string bad = "/home/me/.config/brantor/boards.conf:3: bad line: baud \"300\" is not one of 1200 2400 4800 "
	                        "9600 19200 38400 57600 115200\n"
	                        "with a bad line in the file, no board it names opens\n";
	EXPECT_EQ(Listing(found, true, &good), bad);
	EXPECT_FALSE(good);
	EXPECT_EQ(Listing(found, false), "boards file /home/me/.config/brantor/boards.conf (HOME)\n"
	                                 "board 0: serial /dev/ttyUSB0 (lcdserializer, 9600 baud): state of 0\n" +
	                                     bad + "any other board is virtual\n");
}

// The virtual boards that run are boards as well, where the file leaves
// them virtual.
TEST(Listing, RunningVirtualBoardsTheFileDoesNotName)
{
	EXPECT_EQ(Listing(Found("board 3 serial /dev/ttyUSB0\n"), false, nullptr, {0, 3}),
	          "boards file /home/me/.config/brantor/boards.conf (HOME)\n"
	          "board 3: serial /dev/ttyUSB0 (lcdserializer, 9600 baud): state of 3\n"
	          "board 0: virtual (vboard --board 0): there\n"
	          "any other board is virtual\n");
	EXPECT_EQ(Listing({}, false, nullptr, {1}),
	          "no boards file (looked for /a/boards.conf, /etc/brantor/boards.conf): every board is virtual\n"
	          "board 1: virtual (vboard --board 1): there\n");
	EXPECT_EQ(Listing({}, true, nullptr, {1}), "");
}

TEST(Listing, NoFileAndAFileThatCannotBeRead)
{
	bool good = false;
	EXPECT_EQ(Listing({}, false, &good),
	          "no boards file (looked for /a/boards.conf, /etc/brantor/boards.conf): every board is virtual\n");
	EXPECT_TRUE(good);
	EXPECT_EQ(Listing({}, true), "");

	boards::FoundFile unreadable;
	unreadable.state = boards::FileState::Unreadable;
	unreadable.place = {"/etc/brantor/boards.conf", "system"};
	unreadable.why = "it is a directory";
	EXPECT_EQ(Listing(unreadable, true, &good),
	          "/etc/brantor/boards.conf: it is a directory: no board opens until it can be read\n");
	EXPECT_FALSE(good);
}

} // namespace
