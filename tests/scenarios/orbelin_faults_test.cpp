// Faults injected into the real Orbelin on a real board, judged from its
// window: the board killed, stopped or plugged in afresh while the clock
// runs, and a missing or broken module file where the search finds it.
// Whether the window froze is judged by the order of events against the
// transfer timeout as another host on a stopped board sees it, never by a
// threshold.
#include <atomic>
#include <fstream>
#include <random>

#include "brantor.h"
#include "orbelin_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace scenarios;

// Consecutive transfer timeouts as a host sees them on a stopped board:
// each BRT_Open of it gives up when the timeout ends. The count of those
// ended is the clock the window's answers are ordered against.
class TransferTimeouts {
public:
	TransferTimeouts(uint32_t stoppedBoard, int count)
	    : thread_([this, stoppedBoard, count] {
		      for (int i = 0; i < count; ++i) {
			      if (const BRT_HANDLE handle = BRT_Open(stoppedBoard))
				      BRT_Close(handle); // not stopped after all: the count means nothing
			      ++ended_;
		      }
	      })
	{
	}
	~TransferTimeouts() { thread_.join(); }
	int Ended() const { return ended_; }

private:
	std::atomic<int> ended_{0};
	std::thread thread_;
};

class OrbelinFaultTest : public OrbelinTest {
protected:
	void SetUp() override
	{
		OrbelinTest::SetUp();
		// Board 1 stays stopped: the other host's transfer timeouts run on it.
		stopped_ = StartBoard(1);
		ASSERT_TRUE(stopped_->Ready());
		stopped_->Suspend();
	}

	// Orbelin with its clock on the board.
	void StartTicking()
	{
		StartOrbelin();
		ASSERT_TRUE(WaitForState(*board_, ShowsClock())) << board_->Show();
		LearnFocusPictures();
	}

	// The window's two pictures with the focus on 終了 and on 表示, learnt
	// by moving it back and forth (a button draws no caret: the picture
	// changes only when the focus moves) until two rounds agree.
	void LearnFocusPictures()
	{
		std::vector<Picture> seen{session_->PictureOf(window_)};
		while (seen.size() < 5 || seen.end()[-1] != seen.end()[-3] || seen.end()[-2] != seen.end()[-4]) {
			ASSERT_LT(seen.size(), 12u) << "the focus pictures do not settle";
			const Picture before = seen.back();
			session_->Press(window_, {NextKey()});
			ASSERT_TRUE(session_->WaitForPicture(
			    window_, [&](const Picture &p) { return p != before; }, HungTestDeadline()));
			seen.push_back(session_->PictureOf(window_));
		}
		focusPictures_[0] = seen.end()[-2];
		focusPictures_[1] = seen.end()[-1];
	}

	std::string NextKey() { return presses_++ % 2 == 0 ? "shift+Tab" : "Tab"; }

	// Moves the focus to the other button and waits until the window shows it.
	bool MoveFocus()
	{
		const Picture &wanted = focusPictures_[presses_ % 2];
		session_->Press(window_, {NextKey()});
		return session_->WaitForPicture(
		    window_, [&](const Picture &p) { return p == wanted; }, HungTestDeadline());
	}

	// Moves the focus again and again while the other host waits out
	// `timeouts` transfer timeouts; how many moves the window showed within
	// each of them.
	std::vector<int> MovesPerTransferTimeout(int timeouts)
	{
		std::vector<int> moves(static_cast<size_t>(timeouts), 0);
		const TransferTimeouts clock(1, timeouts);
		while (clock.Ended() < timeouts) {
			if (!MoveFocus()) {
				ADD_FAILURE() << "the window did not answer a key";
				break;
			}
			const int during = clock.Ended();
			if (during < timeouts)
				++moves[static_cast<size_t>(during)];
		}
		std::string counts;
		for (int n : moves)
			counts += " " + std::to_string(n);
		RecordProperty("moves_per_transfer_timeout", counts);
		return moves;
	}

	// Escape ends Orbelin: its window goes before a transfer timeout ends
	// (its last calls did not wait on the broken board), and it exits.
	void ExpectPromptClose()
	{
		const TransferTimeouts clock(1, 1);
		session_->Press(window_, {"Escape"});
		ASSERT_TRUE(session_->WaitUntilGone(window_, HungTestDeadline()));
		EXPECT_EQ(clock.Ended(), 0) << "closing waited for a transfer timeout";
		const int code = session_->WaitForExit(HungTestDeadline());
		EXPECT_GE(code, 0) << "Orbelin did not end";
		EXPECT_LT(code, 128) << "Orbelin ended by a signal: " << session_->Output();
	}

	std::unique_ptr<board_testing::BoardProcess> stopped_;
	Picture focusPictures_[2];
	unsigned presses_ = 0;
};

// Killed: every later call fails at once, so the window answers keys one
// after the other within every transfer timeout.
TEST_F(OrbelinFaultTest, KilledBoardNeverFreezesTheWindow)
{
	StartTicking();
	board_->Kill();
	const std::vector<int> moves = MovesPerTransferTimeout(3);
	for (size_t i = 0; i < moves.size(); ++i)
		EXPECT_GE(moves[i], 2) << "the window froze during transfer timeout " << i;
	EXPECT_TRUE(session_->Running());
	ExpectNoMessageBox();
	ExpectPromptClose();
}

// Stopped: the next call waits one transfer timeout, the handle is dead
// from then on, and the window answers keys one after the other again
// while the board is still stopped.
TEST_F(OrbelinFaultTest, StoppedBoardFreezesTheWindowForOneTransferTimeoutAtMost)
{
	StartTicking();
	board_->Suspend();
	const std::vector<int> moves = MovesPerTransferTimeout(3);
	board_->Resume();
	EXPECT_GE(std::max(moves[1], moves[2]), 2) << "the window froze for good: " << moves[0] << " " << moves[1] << " " << moves[2];
	EXPECT_TRUE(session_->Running());
	ExpectNoMessageBox();
	ExpectPromptClose();
}

// Unplugged and plugged in again: Orbelin carries on with its dead handle
// (no reconnection), and the new board stays untouched and free.
TEST_F(OrbelinFaultTest, RestartedBoardIsLeftAlone)
{
	StartTicking();
	board_.reset();
	board_ = StartBoard(0);
	ASSERT_TRUE(board_->Ready());
	const std::vector<int> moves = MovesPerTransferTimeout(2); // two clock ticks and more
	for (size_t i = 0; i < moves.size(); ++i)
		EXPECT_GE(moves[i], 2) << "the window froze during transfer timeout " << i;
	const auto state = nlohmann::json::parse(board_->Show(true));
	EXPECT_FALSE(state["held"].get<bool>()) << "the old handle took the new board";
	EXPECT_EQ(state["lines"][0], std::string(20, ' ')) << "the old handle reached the new board";
	EXPECT_TRUE(session_->Running());
	ExpectNoMessageBox();
	ExpectPromptClose();
	EXPECT_TRUE(board_->Ready());
	EXPECT_FALSE(board_->Show().empty()) << "the new board went away";
}

// --- Broken module files.

using MakeModule = void (*)(const fs::path &good, const fs::path &bad);

std::string Contents(const fs::path &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct BadModule {
	const char *name;
	MakeModule make;
	bool needsModeBits = false; // only where a file's mode keeps its owner out
};

const BadModule kBadModules[] = {
    {"missing", [](const fs::path &, const fs::path &) {}},
    {"empty", [](const fs::path &, const fs::path &bad) { Write(bad, ""); }},
    {"truncated",
     [](const fs::path &good, const fs::path &bad) {
	     const std::string bytes = Contents(good);
	     Write(bad, bytes.substr(0, bytes.size() / 2));
     }},
    {"wrong_magic", [](const fs::path &good, const fs::path &bad) { Write(bad, "XATF" + Contents(good).substr(4)); }},
    {"bad_crc",
     [](const fs::path &good, const fs::path &bad) {
	     std::string bytes = Contents(good);
	     bytes.back() = static_cast<char>(bytes.back() ^ 1);
	     Write(bad, bytes);
     }},
    {"noise",
     [](const fs::path &, const fs::path &bad) {
	     std::mt19937 random(7);
	     std::string bytes(10 << 20, '\0');
	     for (char &c : bytes)
		     c = static_cast<char>(random());
	     Write(bad, bytes);
     }},
    {"directory", [](const fs::path &, const fs::path &bad) { fs::create_directory(bad); }},
    {"unreadable",
     [](const fs::path &good, const fs::path &bad) {
	     fs::copy_file(good, bad);
	     fs::permissions(bad, fs::perms::none);
     },
     true},
};

class OrbelinBadModuleTest : public OrbelinFaultTest, public ::testing::WithParamInterface<BadModule> {};

// Without Quasel.atf where the search looks, or with a broken one there: the
// download message alone, the board free and untouched again, and the
// program goes on without a board.
TEST_P(OrbelinBadModuleTest, DownloadMessageAndTheBoardIsFreeAgain)
{
	if (GetParam().needsModeBits && !scenario_platform::kModeBitsKeepOwnerOut)
		GTEST_SKIP() << "a file's mode keeps no one out here";
	const board_testing::TempDir work;
	StartIsolatedOrbelin(
	    work, [this](const fs::path &bin) { GetParam().make(fs::path(OrbelinDir()) / "Quasel.atf", bin / "Quasel.atf"); });
	CloseLoneMessage();
	ASSERT_TRUE(WaitForState(*board_, Free)) << "the board is still held: " << board_->Show(true);
	const auto state = State();
	EXPECT_EQ(state["module"]["state"], "stopped") << "the board took the bad module";
	EXPECT_FALSE(state["controller"]["display_on"].get<bool>()) << "commands reached the board after a failed download";

	const Picture before = session_->PictureOf(window_);
	session_->Press(window_, {"Tab", "A", "B", "C", "Tab", "space"});
	EXPECT_TRUE(session_->WaitForPicture(
	    window_, [&](const Picture &p) { return p != before; }, HungTestDeadline()));
	EXPECT_TRUE(session_->Running());
	ExpectNoMessageBox();
	ExpectPromptClose();
}

INSTANTIATE_TEST_SUITE_P(Files, OrbelinBadModuleTest, ::testing::ValuesIn(kBadModules),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
