// A serial board of the board library, end to end: the boards file names a
// real vboard's serial adapter (--serial, its pseudo-terminal) as a board,
// and the library drives it as a display on a USB-serial adapter. What a
// caller gets is what the virtual board gives, call for call; the adapter
// is the library's alone; a line that goes away or stops taking bytes
// fails the handle as a lost virtual board does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "board_fixture.h"
#include "lcd_api.h"
#include "temp_dir.h"

namespace {

constexpr uint32_t kSerialBoard = 5;

class SerialBoardE2e : public BoardTest {
protected:
	void SetUp() override
	{
		BoardTest::SetUp();
		adapter_ = StartBoard(1, {"--geometry", "20x2", "--serial", Link()});
		ASSERT_TRUE(adapter_->Ready());
		ASSERT_TRUE(WaitFor([&] { return Json(*adapter_).contains("serial"); }));
		UseBoardsFile("board 5 serial " + Link() + "\nboard 6 serial " + Link() + " baud=115200\n");
	}
	void TearDown() override
	{
		BoardTest::TearDown();
		if (serial_ != 0)
			BRT_Close(serial_);
		::unsetenv("BRANTOR_BOARDS");
	}

	void UseBoardsFile(const std::string &text) { ::setenv("BRANTOR_BOARDS", dir_.MakeFile("boards.conf", text).c_str(), 1); }
	std::string Link() const { return dir_.Path() + "/lcd"; }

	static nlohmann::json Json(const board_testing::BoardProcess &board)
	{
		return nlohmann::json::parse(board.Show(true), nullptr, false);
	}
	static bool WaitFor(const std::function<bool()> &done)
	{
		const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
		while (!done()) {
			if (std::chrono::steady_clock::now() > end)
				return false;
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		return true;
	}
	// The adapter has written every byte it took to its controller.
	bool AdapterDrained() const
	{
		return WaitFor([&] {
			const auto state = Json(*adapter_);
			return state["serial"].value("queued", 1) == 0 && state["serial"].value("bytes_taken", 0) > 0;
		});
	}

	board_testing::TempDir dir_;
	std::unique_ptr<board_testing::BoardProcess> adapter_;
	BRT_HANDLE serial_ = 0;
};

// One call of the caller's and what it gave: the result, and the byte a
// read brought.
struct Step {
	const char *what;
	int32_t (*call)(BRT_HANDLE);
};

int32_t ReadOne(BRT_HANDLE handle)
{
	uint8_t byte = 0;
	uint32_t count = 0;
	const int32_t result = BRT_Read(handle, &byte, 1, &count);
	return result != BRT_SUCCESS ? result : 1000 + byte + 256 * static_cast<int32_t>(count);
}

int32_t Download(BRT_HANDLE handle, const char *path) { return BRT_ATFDownload(handle, path, 0); }

int32_t User(BRT_HANDLE handle, uint32_t code, uint32_t p1, const char *text = nullptr)
{
	const uint32_t length = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
	return BRT_ATFUserCommand(handle, code, p1, 0, text, length);
}

// Every call a caller can make, in an order that meets each result code the
// module and the download give: no module, a refused file, unknown commands,
// bad blocks, nothing to read, an empty port, stop and start again.
const Step kSteps[] = {
    {"user before a module", [](BRT_HANDLE h) { return User(h, 5, 'A'); }},
    {"read before a module", ReadOne},
    {"initialize", BRT_Initialize},
    {"download a directory", [](BRT_HANDLE h) { return Download(h, "."); }},
    {"download a missing file", [](BRT_HANDLE h) { return Download(h, "no-such.atf"); }},
    {"download a foreign file", [](BRT_HANDLE h) { return Download(h, "../CMakeCache.txt"); }},
    {"download with flags", [](BRT_HANDLE h) { return BRT_ATFDownload(h, "Quasel.atf", 1); }},
    {"download", [](BRT_HANDLE h) { return Download(h, "Quasel.atf"); }},
    {"read before a read command", ReadOne},
    {"unknown user command", [](BRT_HANDLE h) { return User(h, 99, 0); }},
    {"init", [](BRT_HANDLE h) { return User(h, 6, 0); }},
    {"clear", [](BRT_HANDLE h) { return User(h, 4, 0x01); }},
    {"display on", [](BRT_HANDLE h) { return User(h, 4, 0x0C); }},
    {"puts", [](BRT_HANDLE h) { return User(h, 7, 9, "READ BACK"); }},
    {"puts with a wrong length", [](BRT_HANDLE h) { return BRT_ATFUserCommand(h, 7, 3, 0, "ab", 2); }},
    {"puts of 257", [](BRT_HANDLE h) { return BRT_ATFUserCommand(h, 7, 257, 0, std::string(257, 'x').c_str(), 257); }},
    {"read status", [](BRT_HANDLE h) { return User(h, 2, 0); }},
    {"read it", ReadOne},
    {"read it again", ReadOne},
    {"set address 0x01", [](BRT_HANDLE h) { return User(h, 4, 0x81); }},
    {"read data", [](BRT_HANDLE h) { return User(h, 3, 0); }},
    {"read the data byte", ReadOne},
    {"read status after a data read", [](BRT_HANDLE h) { return User(h, 2, 0); }},
    {"read it", ReadOne},
    {"CGRAM address 0x08", [](BRT_HANDLE h) { return User(h, 4, 0x48); }},
    {"write CGRAM", [](BRT_HANDLE h) { return User(h, 5, 0x15); }},
    {"CGRAM address 0x08 again", [](BRT_HANDLE h) { return User(h, 4, 0x48); }},
    {"read CGRAM", [](BRT_HANDLE h) { return User(h, 3, 0); }},
    {"read the CGRAM byte", ReadOne},
    {"second line", [](BRT_HANDLE h) { return User(h, 4, 0xC0); }},
    {"puts on line 2", [](BRT_HANDLE h) { return User(h, 7, 6, "LINE 2"); }},
    {"select the empty port", [](BRT_HANDLE h) { return User(h, 1, 1); }},
    {"write on the empty port", [](BRT_HANDLE h) { return User(h, 5, 'X'); }},
    {"read on the empty port", [](BRT_HANDLE h) { return User(h, 2, 0); }},
    {"select the display again", [](BRT_HANDLE h) { return User(h, 1, 0); }},
    {"set command 3", [](BRT_HANDLE h) { return BRT_ATFSetCommand(h, 3); }},
    {"stop the module", [](BRT_HANDLE h) { return BRT_ATFSetCommand(h, 0); }},
    {"user after the stop", [](BRT_HANDLE h) { return User(h, 5, 'A'); }},
    {"stop again", [](BRT_HANDLE h) { return BRT_ATFSetCommand(h, 0); }},
    {"download again", [](BRT_HANDLE h) { return Download(h, "Quasel.atf"); }},
    {"home", [](BRT_HANDLE h) { return User(h, 4, 0x02); }},
    {"read status after home", [](BRT_HANDLE h) { return User(h, 2, 0); }},
    {"read it", ReadOne},
};

TEST_F(SerialBoardE2e, GivesWhatTheVirtualBoardGivesCallForCall)
{
	handle_ = BRT_Open(0);
	serial_ = BRT_Open(kSerialBoard);
	ASSERT_NE(handle_, 0u);
	ASSERT_NE(serial_, 0u);
	for (const Step &step : kSteps) {
		const int32_t onVirtual = step.call(handle_);
		const int32_t onSerial = step.call(serial_);
		EXPECT_EQ(onSerial, onVirtual) << step.what << ": virtual " << BRT_ErrorName(onVirtual) << ", serial "
		                               << BRT_ErrorName(onSerial);
	}
	EXPECT_EQ(BRT_Close(serial_), BRT_SUCCESS);
	serial_ = 0;
	// The display on the adapter holds what the virtual board's does.
	ASSERT_TRUE(AdapterDrained());
	const auto onSerial = Json(*adapter_);
	const auto onVirtual = Json(*board_);
	EXPECT_EQ(onSerial["lines"], onVirtual["lines"]);
	EXPECT_EQ(onSerial["lines"][0], "READ BACK           ");
	EXPECT_EQ(onSerial["controller"]["ddram"], onVirtual["controller"]["ddram"]);
	EXPECT_EQ(onSerial["controller"]["cgram"], onVirtual["controller"]["cgram"]);
	EXPECT_EQ(onSerial["controller"]["ignored_while_busy"], 0);
}

TEST_F(SerialBoardE2e, QuaselReadsBackWhatTheModelSays)
{
	serial_ = BRT_Open(kSerialBoard);
	ASSERT_NE(serial_, 0u);
	ASSERT_EQ(BRT_Initialize(serial_), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDAttach(serial_), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDInit(serial_), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDWriteReg(serial_, LCD_CLEAR), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDWriteReg(serial_, LCD_DISPLAY_ON), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDPuts(serial_, "HELLO"), BRT_SUCCESS);
	uint8_t status = 0xFF;
	ASSERT_EQ(ATF_LCDReadReg(serial_, &status), BRT_SUCCESS);
	EXPECT_EQ(status, 0x05); // not busy, the address counter after "HELLO"
	ASSERT_EQ(ATF_LCDWriteReg(serial_, 0x80), BRT_SUCCESS);
	std::string line;
	for (int i = 0; i < 5; ++i) {
		uint8_t byte = 0;
		ASSERT_EQ(ATF_LCDReadData(serial_, &byte), BRT_SUCCESS);
		line += static_cast<char>(byte);
	}
	EXPECT_EQ(line, "HELLO");
	ASSERT_EQ(ATF_LCDDetach(serial_), BRT_SUCCESS);
	ASSERT_TRUE(AdapterDrained());
	EXPECT_EQ(Json(*adapter_)["lines"][0], "HELLO               ");
}

// A program that writes and ends at once, as the examples do: the very next
// `vboard show` has its text, however little of it the adapter had taken
// when the program closed the line.
TEST_F(SerialBoardE2e, AShowRightAfterTheProgramEndsHasItsText)
{
	for (int round = 0; round < 5; ++round) {
		const std::string text = "ROUND " + std::to_string(round);
		serial_ = BRT_Open(kSerialBoard);
		ASSERT_NE(serial_, 0u);
		ASSERT_EQ(BRT_Initialize(serial_), BRT_SUCCESS);
		ASSERT_EQ(ATF_LCDAttach(serial_), BRT_SUCCESS);
		ASSERT_EQ(ATF_LCDInit(serial_), BRT_SUCCESS);
		ASSERT_EQ(ATF_LCDWriteReg(serial_, LCD_CLEAR), BRT_SUCCESS);
		ASSERT_EQ(ATF_LCDWriteReg(serial_, LCD_DISPLAY_ON), BRT_SUCCESS);
		ASSERT_EQ(ATF_LCDPuts(serial_, text.c_str()), BRT_SUCCESS);
		ASSERT_EQ(ATF_LCDDetach(serial_), BRT_SUCCESS);
		ASSERT_EQ(BRT_Close(serial_), BRT_SUCCESS);
		serial_ = 0;
		EXPECT_EQ(adapter_->Show().substr(0, text.size()), text) << "round " << round;
	}
}

// The line is the library's alone while a handle has it, under either of
// its numbers; closing gives it back.
TEST_F(SerialBoardE2e, TheLineOpensForOneHandleOnly)
{
	serial_ = BRT_Open(kSerialBoard);
	ASSERT_NE(serial_, 0u);
	EXPECT_EQ(BRT_Open(kSerialBoard), 0u);
	EXPECT_EQ(BRT_Open(6), 0u);
	// Another program finds it locked, and (unless it is root's, which
	// TIOCEXCL lets in) cannot open it at all.
	EXPECT_NE(std::system(("flock -n '" + Link() + "' true").c_str()), 0);
	if (::geteuid() != 0) {
		EXPECT_NE(std::system(("exec 3>'" + Link() + "' 2>/dev/null").c_str()), 0);
	}
	ASSERT_EQ(BRT_Close(serial_), BRT_SUCCESS);
	serial_ = BRT_Open(kSerialBoard);
	EXPECT_NE(serial_, 0u);
}

void Attach(BRT_HANDLE handle)
{
	ASSERT_EQ(BRT_Initialize(handle), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDAttach(handle), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDInit(handle), BRT_SUCCESS);
}

// The adapter's end closes (the pseudo-terminal goes with its vboard): the
// next call gives BRT_ERROR_NO_DEVICE, every later one BRT_ERROR_DEAD.
TEST_F(SerialBoardE2e, ALineThatGoesAwayKillsTheHandle)
{
	serial_ = BRT_Open(kSerialBoard);
	ASSERT_NE(serial_, 0u);
	Attach(serial_);
	adapter_->Kill();
	EXPECT_EQ(ATF_LCDPuts(serial_, "GONE"), BRT_ERROR_NO_DEVICE);
	EXPECT_EQ(ATF_LCDPuts(serial_, "GONE"), BRT_ERROR_DEAD);
	EXPECT_EQ(BRT_Initialize(serial_), BRT_ERROR_DEAD);
	EXPECT_EQ(BRT_Close(serial_), BRT_ERROR_DEAD);
	serial_ = 0;
	EXPECT_EQ(BRT_Open(kSerialBoard), 0u); // the link is gone with its board
}

// The adapter's end stops reading (its vboard stopped): once the line's
// buffers are full, a call gives BRT_ERROR_TIMEOUT, and later ones
// BRT_ERROR_DEAD.
TEST_F(SerialBoardE2e, ALineThatStopsTakingBytesTimesOut)
{
	serial_ = BRT_Open(6); // the fast line, so that its buffers fill soon
	ASSERT_NE(serial_, 0u);
	Attach(serial_);
	adapter_->Suspend();
	const std::string text(256, 'x');
	int32_t result = BRT_SUCCESS;
	for (int i = 0; i < 4000 && result == BRT_SUCCESS; ++i)
		result = ATF_LCDPuts(serial_, text.c_str());
	EXPECT_EQ(result, BRT_ERROR_TIMEOUT);
	EXPECT_EQ(ATF_LCDPuts(serial_, "x"), BRT_ERROR_DEAD);
	adapter_->Resume();
}

} // namespace
