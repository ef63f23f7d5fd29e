// The stand-in and the board on Unix: descriptor hygiene, a module path
// that names a FIFO, a board that ends on SIGTERM, a socket directory open
// to others, and a fake board on the socket whose replies carry no data.
#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "board_fixture.h"
#include "link/wire.h"
#include "temp_dir.h"

namespace {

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
	board_->Kill();
	EXPECT_EQ(BRT_Initialize(1), BRT_ERROR_NOT_FOUND);
	for (BRT_HANDLE h = 1; h < 8; ++h)
		BRT_Close(h);
	EXPECT_EQ(OpenDescriptors(), before);
}

// A FIFO is no module file: the stand-in does not wait for a writer.
TEST_F(BoardTest, DownloadRefusesAFifo)
{
	const board_testing::TempDir files;
	handle_ = BRT_Open(0);
	ASSERT_NE(handle_, 0u);
	const std::string fifo = files.Path() + "/fifo.atf";
	ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
	EXPECT_EQ(BRT_ATFDownload(handle_, fifo.c_str(), 0), BRT_ERROR_FILE_UNREADABLE);
	EXPECT_EQ(BRT_ATFDownload(handle_, "Quasel.atf", 0), BRT_SUCCESS);
}

TEST_F(BoardTest, TerminatedBoardRemovesItsSocket)
{
	const std::string socket = board_->Address();
	ASSERT_EQ(::kill(static_cast<pid_t>(board_->Pid()), SIGTERM), 0);
	EXPECT_EQ(board_->WaitForExit(std::chrono::seconds(10)), 0);
	struct stat st {};
	EXPECT_NE(::lstat(socket.c_str(), &st), 0);
	EXPECT_EQ(BRT_Open(0), 0u);
}

TEST(BoardSocketDir, BoardAndLibraryRefuseADirectoryOpenToOthers)
{
	board_testing::TempDir dir;
	ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
	board_testing::BoardProcess board(VBoardExe(), dir.Path(), 0);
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
