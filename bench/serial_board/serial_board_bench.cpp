// A serial board's set-address + Puts(20) through the board library against
// writing the same framed bytes straight to a line with the same pacing
// (each byte when the one before has gone at the line's baud rate), side by
// side in one run: each on a pseudo-terminal of its own whose other end a
// thread drains, the two in turns, at 9600 and 115200 baud. Target: the
// library within 1.1x of the straight writes.
//
// Usage: serial_board_bench [ROUNDS]   (default 200 at 115200, a quarter of it at 9600)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "brantor.h"
#include "lcd_api.h"
#include "link/precise_wait.h"
#include "temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// A pseudo-terminal whose master end a thread reads and throws away.
class DrainedTerminal {
public:
	DrainedTerminal()
	{
		master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
		if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
			std::abort();
		char name[128];
		if (::ptsname_r(master_, name, sizeof name) != 0)
			std::abort();
		slave_ = name;
		// Held open, so that the master never sees a hang-up between users.
		keep_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
		reader_ = std::thread([this] {
			uint8_t buffer[4096];
			while (!stop_ && ::read(master_, buffer, sizeof buffer) > 0) {
			}
		});
	}
	~DrainedTerminal()
	{
		stop_ = true;
		::close(keep_);
		::close(master_);
		reader_.join();
	}
	const std::string &Slave() const { return slave_; }

private:
	int master_ = -1;
	int keep_ = -1;
	std::string slave_;
	std::atomic<bool> stop_{false};
	std::thread reader_;
};

const std::string kText = "12/31 23:59:59 ABCDE"; // 20 characters

// The library's way: a board of the boards file on the terminal.
Clock::duration ThroughTheLibrary(BRT_HANDLE board)
{
	const auto start = Clock::now();
	if (ATF_LCDWriteReg(board, 0xC0) != 0 || ATF_LCDPuts(board, kText.c_str()) != 0)
		std::abort();
	return Clock::now() - start;
}

// The same 22 bytes (0xFE 0xC0, then the text) written straight, each when
// the one before has gone on the line; done when the last one has.
Clock::duration Straight(int fd, std::chrono::nanoseconds byteTime)
{
	std::vector<uint8_t> bytes = {0xFE, 0xC0};
	bytes.insert(bytes.end(), kText.begin(), kText.end());
	const auto start = Clock::now();
	auto sendAt = start;
	for (const uint8_t byte : bytes) {
		board_os::WaitUntil(sendAt);
		const auto now = std::max(sendAt, Clock::now());
		if (::write(fd, &byte, 1) != 1)
			std::abort();
		sendAt = now + byteTime;
	}
	board_os::WaitUntil(sendAt);
	return Clock::now() - start;
}

double Median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	return values[values.size() / 2];
}

void Compare(uint32_t baud, int rounds, const board_testing::TempDir &dir)
{
	DrainedTerminal forLibrary, forStraight;
	const std::string file = dir.MakeFile("boards-" + std::to_string(baud) + ".conf",
	                                      "board 0 serial " + forLibrary.Slave() + " baud=" + std::to_string(baud) + "\n");
	::setenv("BRANTOR_BOARDS", file.c_str(), 1);
	const BRT_HANDLE board = BRT_Open(0);
	if (board == 0 || BRT_Initialize(board) != 0 || ATF_LCDAttach(board) != 0 || ATF_LCDInit(board) != 0) {
		std::fprintf(stderr, "serial_board_bench: the board on %s does not open\n", forLibrary.Slave().c_str());
		std::exit(1);
	}
	const int fd = ::open(forStraight.Slave().c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
	const auto byteTime = std::chrono::nanoseconds(10'000'000'000LL / baud);
	std::vector<double> library, straight;
	for (int i = 0; i < rounds; ++i) {
		library.push_back(std::chrono::duration<double, std::micro>(ThroughTheLibrary(board)).count());
		straight.push_back(std::chrono::duration<double, std::micro>(Straight(fd, byteTime)).count());
	}
	::close(fd);
	ATF_LCDDetach(board);
	BRT_Close(board);
	const double ratio = Median(library) / Median(straight);
	std::printf(
	    "%7u baud  set-address + Puts(20): library %9.1f us, straight %9.1f us (medians of %d)  ratio %.3f  target <= 1.1  %s\n",
	    baud, Median(library), Median(straight), rounds, ratio, ratio <= 1.1 ? "met" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
	const int rounds = argc > 1 ? std::max(4, std::atoi(argv[1])) : 200;
	// Quasel finds Quasel.atf in the current directory: where it was built.
	if (::chdir(MODULE_DIR) != 0)
		return 1;
	const board_testing::TempDir dir;
	Compare(115200, rounds, dir);
	Compare(9600, std::max(4, rounds / 4), dir);
	return 0;
}
