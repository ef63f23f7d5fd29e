// The stand-in under faults: a board that dies, hangs or is held, a host
// that goes away, a peer that sends garbage, and descriptor hygiene.
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>

#include "board_fixture.h"
#include "link/wire.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Descriptors open in this process, as listed in /proc/self/fd.
std::vector<int> OpenDescriptors()
{
	std::vector<int> fds;
	DIR *dir = ::opendir("/proc/self/fd");
	for (dirent *entry; dir && (entry = ::readdir(dir));)
		if (entry->d_name[0] != '.')
			fds.push_back(std::atoi(entry->d_name));
	if (dir) {
		const int own = ::dirfd(dir);
		std::erase(fds, own);
		::closedir(dir);
	}
	return fds;
}

TEST_F(BoardTest, KilledBoardGivesNoDeviceAtOnceThenDead)
{
	std::signal(SIGPIPE, SIG_DFL); // a SIGPIPE would end this test program
	Connect();
	board_->Signal(SIGKILL);
	const auto start = Clock::now();
	EXPECT_EQ(ATF_LCDWriteData(handle_, 'A'), BRT_ERROR_NO_DEVICE);
	EXPECT_EQ(ATF_LCDWriteData(handle_, 'A'), BRT_ERROR_DEAD);
	EXPECT_LT(SecondsSince(start), 0.5); // no transfer timeout was waited for
	EXPECT_EQ(BRT_Close(handle_), BRT_ERROR_DEAD);
	handle_ = 0;
	EXPECT_EQ(BRT_Open(0), 0u); // the stale socket left behind is no board
}

TEST_F(BoardTest, StoppedBoardTimesOutOnceThenFailsAtOnce)
{
	Connect();
	board_->Signal(SIGSTOP);
	auto start = Clock::now();
	EXPECT_EQ(ATF_LCDWriteData(handle_, 'A'), BRT_ERROR_TIMEOUT);
	const double waited = SecondsSince(start);
	EXPECT_GE(waited, 0.9);
	EXPECT_LT(waited, 2.5);
	start = Clock::now();
	EXPECT_EQ(ATF_LCDWriteData(handle_, 'B'), BRT_ERROR_DEAD);
	EXPECT_LT(SecondsSince(start), 0.5);

	// Once it runs again, the dead handle's claim is gone and the board
	// can be opened afresh.
	board_->Signal(SIGCONT);
	EXPECT_EQ(BRT_Close(handle_), BRT_ERROR_DEAD);
	handle_ = 0;
	BRT_HANDLE again = 0;
	for (int attempt = 0; attempt < 100 && again == 0; ++attempt) {
		again = BRT_Open(0);
		if (again == 0)
			::usleep(10000);
	}
	EXPECT_NE(again, 0u);
	handle_ = again;
}

TEST_F(BoardTest, BoardIsHeldByOneHostAtATime)
{
	handle_ = BRT_Open(0);
	ASSERT_NE(handle_, 0u);
	EXPECT_EQ(BRT_Open(0), 0u);
	EXPECT_EQ(BRT_Open(1), 0u); // no board 1 plugged in
	ASSERT_EQ(BRT_Close(handle_), BRT_SUCCESS);
	handle_ = BRT_Open(0);
	EXPECT_NE(handle_, 0u);
}

TEST_F(BoardTest, DisplayKeptAfterHostExits)
{
	const pid_t host = ::fork();
	if (host == 0) {
		// A host that writes and exits without closing anything.
		const BRT_HANDLE h = BRT_Open(0);
		const bool ok = h != 0 && BRT_Initialize(h) == 0 && ATF_LCDAttach(h) == 0 && ATF_LCDInit(h) == 0 &&
		                ATF_LCDWriteReg(h, LCD_DISPLAY_ON) == 0 && ATF_LCDPuts(h, "left behind") == 0;
		::_exit(ok ? 0 : 1);
	}
	int status = -1;
	ASSERT_EQ(::waitpid(host, &status, 0), host);
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
	EXPECT_EQ(board_->Lines()[0], "left behind         ");

	// The board is free again, and a new host's close keeps the display too.
	handle_ = BRT_Open(0);
	ASSERT_NE(handle_, 0u);
	ASSERT_EQ(BRT_Close(handle_), BRT_SUCCESS);
	handle_ = 0;
	EXPECT_EQ(board_->Lines()[0], "left behind         ");
}

TEST_F(BoardTest, MalformedRequestDropsOnlyThatConnection)
{
	Connect();
	const int raw = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_un addr{};
	addr.sun_family = AF_UNIX;
	const std::string path = board_->SocketPath();
	std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
	ASSERT_EQ(::connect(raw, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
	const uint8_t garbage[] = {5, 0, 0, 0, 0xFF, 1, 2, 3, 4};
	ASSERT_EQ(::send(raw, garbage, sizeof garbage, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof garbage));
	char byte = 0;
	EXPECT_EQ(::recv(raw, &byte, 1, 0), 0); // the board hung up
	::close(raw);

	EXPECT_EQ(ATF_LCDPuts(handle_, "still here"), BRT_SUCCESS);
	EXPECT_EQ(board_->Lines()[0], "still here          ");
}

TEST_F(BoardTest, HandlesLeakNoDescriptorsAndCloseOnExec)
{
	const auto before = OpenDescriptors();
	handle_ = BRT_Open(0);
	ASSERT_NE(handle_, 0u);
	for (const int fd : OpenDescriptors())
		EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC || std::count(before.begin(), before.end(), fd)) << fd;
	ASSERT_EQ(BRT_Close(handle_), BRT_SUCCESS);
	handle_ = 0;
	EXPECT_EQ(BRT_Open(0) != 0, true);
	// A refused open and a dead handle leave nothing behind either.
	EXPECT_EQ(BRT_Open(0), 0u);
	board_->Signal(SIGKILL);
	EXPECT_EQ(BRT_Initialize(1), BRT_ERROR_NOT_FOUND);
	for (BRT_HANDLE h = 1; h < 8; ++h)
		BRT_Close(h);
	EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(BoardTest, TerminatedBoardRemovesItsSocket)
{
	const int status = board_->Terminate();
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
	struct stat st {};
	EXPECT_NE(::lstat(board_->SocketPath().c_str(), &st), 0);
	EXPECT_EQ(BRT_Open(0), 0u);
}

TEST(BoardSocketDir, BoardAndLibraryRefuseADirectoryOpenToOthers)
{
	board_testing::TempDir dir;
	ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
	board_testing::VBoardProcess board(VBOARD_EXE, dir.Path(), 0);
	EXPECT_FALSE(board.Ready());
	EXPECT_EQ(BRT_Open(0), 0u);
}

// A board that answers every request with success and no data, whatever it
// is: a successful read then delivers no bytes.
void AnswerEmptySuccesses(int listener)
{
	const int fd = ::accept(listener, nullptr, nullptr);
	uint8_t request[wire::kLengthSize + wire::kRequestHeaderSize];
	const uint8_t success[wire::kLengthSize + wire::kReplyHeaderSize] = {16};
	while (fd >= 0 && ::recv(fd, request, sizeof request, MSG_WAITALL) == static_cast<ssize_t>(sizeof request))
		if (::send(fd, success, sizeof success, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof success))
			break;
	if (fd >= 0)
		::close(fd);
}

TEST(BoardReplies, SuccessfulReadWithoutDataCopiesNothing)
{
	board_testing::TempDir dir;
	::setenv("VBOARD_DIR", dir.Path().c_str(), 1);
	const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_un addr{};
	addr.sun_family = AF_UNIX;
	std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s/board-0.sock", dir.Path().c_str());
	ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
	ASSERT_EQ(::listen(listener, 1), 0);
	std::thread board(AnswerEmptySuccesses, listener);

	const BRT_HANDLE h = BRT_Open(0);
	EXPECT_NE(h, 0u);
	uint8_t buffer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
	uint32_t count = 99;
	EXPECT_EQ(BRT_Read(h, buffer, sizeof buffer, &count), BRT_SUCCESS);
	EXPECT_EQ(count, 0u);
	EXPECT_EQ(buffer[0], 0xAA);
	BRT_Close(h);
	board.join();
	::close(listener);
}

} // namespace
