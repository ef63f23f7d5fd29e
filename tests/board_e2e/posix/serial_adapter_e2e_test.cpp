// The serial adapter of a real vboard through its pseudo-terminal: a
// stream LCDd sent at its start replayed, a burst at the controller's pace,
// one driver at a time, and the link's safety.
#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>

#include "brantor.h"
#include "holder.h"
#include "lcd_render.h"
#include "serial_fixture.h"

namespace {

using namespace std::chrono_literals;

std::vector<uint8_t> ReadFile(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> Bytes(const std::string &text) { return {text.begin(), text.end()}; }

// LCDd 0.5.9 (hd44780, lcdserializer, 20x4) from its start: initialisation,
// its start screen, all eight CGRAM characters, then its server screen.
TEST_F(SerialBoardTest, ReplaysLcddsStartStream)
{
	StartBoard();
	const std::vector<uint8_t> stream = ReadFile(SERIAL_DATA_DIR "/lcdd_server_screen_20x4.bin");
	ASSERT_EQ(stream.size(), 234u);
	const int fd = OpenLink();
	ASSERT_GE(fd, 0);
	ASSERT_TRUE(WriteAll(fd, stream));
	ASSERT_TRUE(WaitDrained(stream.size()));
	::close(fd);

	const nlohmann::json state = Json();
	EXPECT_EQ(state["serial"]["bytes_refused"], 0);
	EXPECT_EQ(state["controller"]["ignored_while_busy"], 0);
	EXPECT_EQ(state["lines"], nlohmann::json({"\u25a1\u25a1 LCDproc Server \u25a1\u25a1", "Clients: 0          ",
	                                          "Screens: 0          ", "                    "}));
	lcdpicture::LcdView expected = lcdpicture::blankView(20, 4);
	lcdpicture::putText(expected, 0, Bytes(std::string("\0\0 LCDproc Server \0\0", 20)));
	lcdpicture::putText(expected, 1, Bytes("Clients: 0"));
	lcdpicture::putText(expected, 2, Bytes("Screens: 0"));
	expected.cgram.fill(0);
	std::fill_n(expected.cgram.begin(), 8, 0x1F); // character 0: every dot on; the others uploaded empty
	EXPECT_EQ(ViewOf(state, 20, 4), expected);
	EXPECT_EQ(state["controller"]["ac_ram"], "cgram");

	const std::string png = dir_.Path() + "/screen.png";
	ASSERT_EQ(std::system((std::string(VBOARD_EXE) + " show --png " + png).c_str()), 0);
	const QImage picture(QString::fromStdString(png));
	ASSERT_FALSE(picture.isNull());
	EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), lcdpicture::renderLcd(expected));
}

TEST_F(SerialBoardTest, ASecondBoardOnTheSameLinkIsRefused)
{
	StartBoard();
	int code = -1;
	const std::string sockets = dir_.MakeDir("second");
	::chmod(sockets.c_str(), 0700);
	const std::string out = board_testing::RunAndCapture(
	    {"/bin/sh", "-c", "VBOARD_DIR='" + sockets + "' exec " VBOARD_EXE " --serial '" + Link() + "' 2>&1"}, &code);
	EXPECT_EQ(code, 1) << out;
	EXPECT_NE(out.find(Link() + " is the serial link of another running board"), std::string::npos) << out;
	EXPECT_TRUE(Serial().value("path", "") == Link()) << "the first board's link was touched";
	struct stat link {};
	EXPECT_EQ(::lstat(Link().c_str(), &link), 0);
}

// 2400 data bytes in one go: all taken, none written while the controller
// is busy, none before its time (41 us each), the last pass in DDRAM.
TEST_F(SerialBoardTest, DrainsABurstAtTheControllersPaceLosingNothing)
{
	StartBoard();
	constexpr std::size_t kCount = 2400; // 30 passes over DDRAM's 80 cells (one-line mode)
	std::vector<uint8_t> burst;
	for (std::size_t i = 0; i < kCount; ++i)
		burst.push_back(static_cast<uint8_t>(0x21 + (i * 7 + i / 80) % 90));
	const int fd = OpenLink();
	ASSERT_GE(fd, 0);
	const auto start = std::chrono::steady_clock::now();
	ASSERT_TRUE(WriteAll(fd, burst));
	ASSERT_TRUE(WaitDrained(kCount));
	const auto took = std::chrono::steady_clock::now() - start;
	::close(fd);

	const nlohmann::json state = Json();
	EXPECT_EQ(state["serial"]["bytes_refused"], 0);
	EXPECT_EQ(state["controller"]["ignored_while_busy"], 0);
	const auto ddram = state["controller"]["ddram"].get<std::vector<uint8_t>>();
	ASSERT_EQ(ddram.size(), 80u);
	for (std::size_t cell = 0; cell < 80; ++cell)
		EXPECT_EQ(ddram[cell], burst[kCount - 80 + cell]) << "cell " << cell;
	EXPECT_GE(took, (kCount - 1) * 41us); // the last byte is written 41 us after the one before it
}

TEST_F(SerialBoardTest, OneDriverAtATime)
{
	StartBoard();
	const int fd = OpenLink();
	ASSERT_GE(fd, 0);
	ASSERT_TRUE(WaitFor([this] { return Serial().value("open", false); }));
	EXPECT_EQ(BRT_Open(0), 0u) << "opened while a serial peer has the terminal open";
	::close(fd);
	ASSERT_TRUE(WaitFor([this] { return !Serial().value("open", true); }));

	const BRT_HANDLE handle = BRT_Open(0);
	ASSERT_NE(handle, 0u);
	EXPECT_EQ(Json()["held"], true);
	const int late = OpenLink();
	ASSERT_GE(late, 0);
	ASSERT_TRUE(WriteAll(late, {0xFE, 0x01, 'a', 'b'}));
	EXPECT_TRUE(WaitFor([this] { return Serial().value("bytes_refused", 0) == 4; }));
	EXPECT_EQ(Serial()["bytes_taken"], 0);
	::close(late);
	EXPECT_EQ(BRT_Close(handle), BRT_SUCCESS);
}

// A peer that writes a burst and closes the terminal at once: its bytes are
// still in the terminal, not yet in the adapter's queue, and the board stays
// busy until every one of them is written; a host that opens it at once, and
// again until it gets it, gets it only then, and no byte is refused.
TEST_F(SerialBoardTest, ABurstClosedAtOnceKeepsTheBoardBusyUntilItIsWritten)
{
	StartBoard();
	constexpr std::size_t kBurst = 3306;
	constexpr int kRounds = 8;
	const std::vector<uint8_t> burst(kBurst, 'b');
	for (int round = 1; round <= kRounds; ++round) {
		const int fd = OpenLink();
		ASSERT_GE(fd, 0);
		ASSERT_TRUE(WriteAll(fd, burst));
		::close(fd);
		BRT_HANDLE handle = 0;
		ASSERT_TRUE(WaitFor([&] { return (handle = BRT_Open(0)) != 0; })) << "round " << round;
		const nlohmann::json serial = Serial();
		EXPECT_EQ(serial["bytes_taken"], kBurst * static_cast<std::size_t>(round)) << "round " << round;
		EXPECT_EQ(serial["queued"], 0) << "round " << round;
		EXPECT_EQ(serial["bytes_refused"], 0) << "round " << round;
		EXPECT_EQ(BRT_Close(handle), BRT_SUCCESS);
	}
}

// A program writing into the terminal as fast as it can while a host holds
// the board: the flood is read a bounded amount at a time and counted as
// refused, and every one of the holder's calls succeeds in between.
TEST_F(SerialBoardTest, AFloodUnderAHolderIsRefusedAndTheHolderStaysServed)
{
	StartBoard();
	ASSERT_TRUE(board_testing::EnterDirectory(VBOARD_BIN_DIR)); // where Quasel finds Quasel.atf
	std::string why;
	const BRT_HANDLE handle = board_testing::OpenAndAttach(0, why);
	ASSERT_NE(handle, 0u) << why;
	const int fd = OpenLink();
	ASSERT_GE(fd, 0);
	std::atomic<bool> stop{false};
	std::atomic<uint64_t> written{0};
	std::thread flood([&] {
		const std::vector<uint8_t> chunk(4096, 0x41);
		while (!stop) {
			const ssize_t n = ::write(fd, chunk.data(), chunk.size());
			if (n <= 0)
				return;
			written += static_cast<uint64_t>(n);
		}
	});
	const board_testing::RoundTrips trips = board_testing::MeasureRoundTrips(handle, 3s, 200us);
	stop = true;
	flood.join();
	::close(fd);
	EXPECT_GT(trips.calls, 1000u);
	EXPECT_EQ(trips.failed, 0u) << board_testing::Describe(trips);
	ASSERT_TRUE(WaitFor([&] { return Serial().value("bytes_refused", uint64_t{0}) == written.load(); }))
	    << Serial().dump() << " written " << written.load();
	EXPECT_GT(written.load(), 1'000'000u) << "the flood did not flood";
	EXPECT_EQ(Serial()["bytes_taken"], 0);
	EXPECT_EQ(BRT_Close(handle), BRT_SUCCESS);
}

// A peer that closes after half an escape: the next peer's first byte is data,
// not the old escape's instruction.
TEST_F(SerialBoardTest, EachPeerStartsWithAFreshDecoder)
{
	StartBoard();
	int fd = OpenLink();
	ASSERT_GE(fd, 0);
	ASSERT_TRUE(WriteAll(fd, {0xFE, 0x01, 'a', 0xFE}));
	ASSERT_TRUE(WaitDrained(4));
	::close(fd);
	ASSERT_TRUE(WaitFor([this] { return !Serial().value("open", true); }));
	fd = OpenLink();
	ASSERT_GE(fd, 0);
	ASSERT_TRUE(WriteAll(fd, {0x01, 'b'}));
	ASSERT_TRUE(WaitDrained(6));
	::close(fd);
	const auto ddram = Json()["controller"]["ddram"].get<std::vector<uint8_t>>();
	EXPECT_EQ(ddram[0], 'a');
	EXPECT_EQ(ddram[1], 0x01) << "the next peer's first byte was taken as an instruction";
	EXPECT_EQ(ddram[2], 'b');
}

struct LinkCase {
	const char *name;
	// Prepares the directory; returns the --serial path.
	std::function<std::string(const board_testing::TempDir &)> prepare;
	std::string error; // on stderr; empty: the board starts
};

const LinkCase kLinkCases[] = {
    {"a_file_is_left_alone", [](const board_testing::TempDir &d) { return d.MakeFile("lcd", "mine"); },
     "exists and is not a link vboard left behind"},
    {"a_link_to_a_file_is_not_followed",
     [](const board_testing::TempDir &d) {
	     const std::string path = d.Path() + "/lcd";
	     return ::symlink(d.MakeFile("target", "mine").c_str(), path.c_str()) == 0 ? path : std::string();
     },
     "exists and is not a link vboard left behind"},
    {"a_device_is_left_alone",
     [](const board_testing::TempDir &d) {
	     const std::string path = d.Path() + "/lcd";
	     return ::symlink("/dev/null", path.c_str()) == 0 ? path : std::string();
     },
     "exists and is not a link vboard left behind"},
    {"a_directory_others_may_change",
     [](const board_testing::TempDir &d) {
	     const std::string dir = d.MakeDir("shared");
	     ::chmod(dir.c_str(), 0777);
	     return dir + "/lcd";
     },
     "other users may change"},
    {"a_missing_directory", [](const board_testing::TempDir &d) { return d.Path() + "/none/lcd"; }, "No such file or directory"},
    {"a_stale_link_is_replaced",
     [](const board_testing::TempDir &d) {
	     const std::string path = d.Path() + "/lcd";
	     return ::symlink("/dev/pts/987654", path.c_str()) == 0 ? path : std::string();
     },
     ""},
};

class SerialLinkTest : public testing::TestWithParam<LinkCase> {};

TEST_P(SerialLinkTest, IsMadeOnlyWhereItIsSafe)
{
	board_testing::TempDir dir;
	const std::string path = GetParam().prepare(dir);
	ASSERT_FALSE(path.empty());
	struct stat before {};
	const bool existed = ::lstat(path.c_str(), &before) == 0;
	const std::string sockets = dir.MakeDir("sockets");
	::chmod(sockets.c_str(), 0700);
	if (!GetParam().error.empty()) {
		int code = -1;
		const std::string out = board_testing::RunAndCapture(
		    {"/bin/sh", "-c", "VBOARD_DIR='" + sockets + "' exec " VBOARD_EXE " --serial '" + path + "' 2>&1"}, &code);
		EXPECT_EQ(code, 1) << out;
		EXPECT_NE(out.find(GetParam().error), std::string::npos) << out;
		struct stat after {};
		EXPECT_EQ(existed, ::lstat(path.c_str(), &after) == 0);
		if (existed) {
			EXPECT_EQ(before.st_ino, after.st_ino);
		}
		EXPECT_NE(::access((sockets + "/board-0.sock").c_str(), F_OK), 0) << "the board was left plugged in";
		return;
	}
	auto board =
	    std::make_unique<board_testing::BoardProcess>(VBOARD_EXE, sockets, 0, std::vector<std::string>{"--serial", path});
	ASSERT_TRUE(board->Ready());
	char target[256] = {};
	ASSERT_TRUE(SerialBoardTest::WaitFor([&] {
		const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
		return n > 0 && std::string(target, static_cast<std::size_t>(n)) != "/dev/pts/987654";
	}));
	struct stat terminal {};
	ASSERT_EQ(::stat(path.c_str(), &terminal), 0);
	EXPECT_TRUE(S_ISCHR(terminal.st_mode));
	EXPECT_EQ(terminal.st_mode & 0777, 0600u);
	EXPECT_EQ(terminal.st_uid, ::geteuid());
	ASSERT_EQ(::kill(static_cast<pid_t>(board->Pid()), SIGTERM), 0);
	EXPECT_EQ(board->WaitForExit(std::chrono::seconds(10)), 0);
	struct stat gone {};
	EXPECT_NE(::lstat(path.c_str(), &gone), 0) << "the link outlived the board";
}

INSTANTIATE_TEST_SUITE_P(Cases, SerialLinkTest, testing::ValuesIn(kLinkCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
