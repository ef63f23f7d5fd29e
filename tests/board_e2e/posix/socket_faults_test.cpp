// The board's Unix socket under faults: a peer pipelining picture requests
// beside the holder, a second board started while the first is stopped
// with its listen queue full, and a first board whose socket another one
// took over.
#include <cstdio>
#include <future>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>

#include "board_fixture.h"
#include "holder.h"

namespace {

using Clock = std::chrono::steady_clock;

// The socket's device and inode: which socket is at the path.
std::string Identity(const std::string &path)
{
	struct stat st {};
	if (::lstat(path.c_str(), &st) != 0)
		return {};
	return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// One connection sends hundreds of picture requests in one write, again
// and again, and reads the replies: the holder's calls never fail, and the
// bursting peer is served too.
TEST_F(BoardTest, PipelinedPictureBurstsLeaveTheHolderServed)
{
	auto burst = std::async(std::launch::async, [this] {
		return board_testing::RunAndCapture({HOSTILE_PEER_EXE, "burst", board_->Address(), "5", "819", "png"});
	});
	std::string why;
	handle_ = board_testing::OpenAndAttach(0, why);
	ASSERT_NE(handle_, 0u) << why;
	const board_testing::RoundTrips trips =
	    board_testing::MeasureRoundTrips(handle_, std::chrono::seconds(4), std::chrono::microseconds(2000));
	EXPECT_EQ(trips.failed, 0u) << board_testing::Describe(trips);
	const std::string summary = burst.get();
	EXPECT_NE(summary.find(" complete"), std::string::npos) << summary;
	EXPECT_EQ(summary.find(" 0 complete"), std::string::npos) << "the bursting peer was not served at all: " << summary;
}

// A second board on the socket of the first, stopped with its listen queue
// full: it refuses to start, says why, and the first keeps its socket.
TEST_F(BoardTest, SecondBoardRefusesAStoppedBoardsFullSocket)
{
	const std::string socket = board_->Address();
	const std::string first = Identity(socket);
	board_->Suspend();
	// The peer says "filled N" once the queue takes no more, and holds it for 3 s.
	int fds[2];
	ASSERT_EQ(::pipe(fds), 0);
	const pid_t filler = ::fork();
	if (filler == 0) {
		::dup2(fds[1], STDOUT_FILENO);
		::execl(HOSTILE_PEER_EXE, HOSTILE_PEER_EXE, "backlog", socket.c_str(), "3", static_cast<char *>(nullptr));
		::_exit(127);
	}
	::close(fds[1]);
	FILE *said = ::fdopen(fds[0], "r");
	char line[256] = {};
	ASSERT_NE(std::fgets(line, sizeof line, said), nullptr);
	EXPECT_EQ(std::string(line).rfind("filled", 0), 0u) << line;
	int code = -1;
	const std::string out = board_testing::RunAndCapture({VBoardExe(), "--board", "0"}, &code, true);
	EXPECT_EQ(code, 1) << out;
	EXPECT_NE(out.find("another board is there"), std::string::npos) << out;
	EXPECT_EQ(Identity(socket), first) << "the socket was replaced";
	std::fclose(said);
	::waitpid(filler, nullptr, 0);
	board_->Resume();
	EXPECT_FALSE(board_->Show().empty()) << "the first board no longer answers";
}

// The first board's socket is moved away and a second board takes the
// path: when the first ends, it leaves the second one's socket alone.
TEST_F(BoardTest, EndingBoardLeavesASocketThatIsNotItsOwn)
{
	const std::string socket = board_->Address();
	ASSERT_EQ(std::rename(socket.c_str(), (socket + ".moved").c_str()), 0);
	const auto second = StartBoard(0);
	ASSERT_TRUE(second->Ready());
	const std::string identity = Identity(socket);
	board_.reset();
	EXPECT_EQ(Identity(socket), identity) << "the first board removed the second one's socket";
	EXPECT_FALSE(second->Show().empty()) << "no answer from the second board";
}

} // namespace
