// The board keeps answering after what could leave a server deaf for good
// (on Unix; the stopped board is in board_faults_test.cpp, for every
// platform): bursts of bad requests, connect-send-close loops, and crowds
// of thousands of silent and half-sent connections. After each (and
// during the crowds) a host's BRT_Open gets the board and `vboard show`
// answers.
#include <chrono>
#include <thread>

#include "board_fixture.h"
#include "holder.h"
#include "peer_process.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;

struct Flood {
	const char *name;
	std::vector<std::string> peer; // hostile_peer MODE and its arguments after SOCKET SECONDS
	double seconds;
	bool openDuring; // a host opens while the peer works, too
};

void PrintTo(const Flood &flood, std::ostream *out) { *out << flood.name; }

class BoardFloodTest : public BoardTest, public ::testing::WithParamInterface<Flood> {};

TEST_P(BoardFloodTest, TheNextHostOpensTheBoard)
{
	std::vector<std::string> argv = {HOSTILE_PEER_EXE, GetParam().peer[0], board_->Address(), std::to_string(GetParam().seconds)};
	argv.insert(argv.end(), GetParam().peer.begin() + 1, GetParam().peer.end());
	board_testing::PeerProcess peer(argv);
	ASSERT_TRUE(peer.Running());
	if (GetParam().openDuring) {
		std::this_thread::sleep_for(500ms); // the crowd gathers
		const auto cycles = board_testing::MeasureOpens(0, 1000ms, 20ms);
		EXPECT_GT(cycles.opens.calls, 10u);
		EXPECT_EQ(cycles.opens.failed, 0u) << board_testing::Describe(cycles.opens);
		EXPECT_EQ(cycles.held.failed, 0u) << board_testing::Describe(cycles.held);
		ExpectTheBoardAnswers(*board_, "during the peer");
	}
	peer.Wait();
	ExpectTheBoardAnswers(*board_, "after the peer");
}

const Flood kFloods[] = {
    {"MalformedRequestsOn64Connections", {"malformed", "64"}, 0.5, false},
    {"MalformedRequestsOn300Connections", {"malformed", "300"}, 0.5, false},
    {"OneThreadConnectingSendingAnOpenAndClosing", {"opens", "1"}, 0.5, false},
    {"FourThreadsConnectingSendingAnOpenAndClosing", {"opens", "4"}, 2.5, true},
    {"TwoThousandSilentAndHalfSentConnections", {"crowd", "2000"}, 2.5, true},
    {"FiveThousandSilentAndHalfSentConnections", {"crowd", "5000"}, 2.5, true},
    {"APeerKeeping500ConnectionsReconnecting", {"reconnect", "500"}, 2.5, true},
};

INSTANTIATE_TEST_SUITE_P(Floods, BoardFloodTest, ::testing::ValuesIn(kFloods),
                         [](const ::testing::TestParamInfo<Flood> &info) { return std::string(info.param.name); });

// A board that may open few descriptors (a crowd takes them all) still
// takes a host and answers.
TEST_F(BoardTest, ABoardShortOfDescriptorsStillTakesAHost)
{
#if defined(__SANITIZE_ADDRESS__)
	// The sanitizers' own checks open descriptors (UBSan looks at memory
	// through a pipe): a process with none left gets false reports.
	GTEST_SKIP() << "a sanitized vboard needs descriptors of its own";
#endif
	const board_testing::TempDir dir;
	const std::string wrapper =
	    dir.MakeFile("few-descriptors", "#!/bin/sh\nulimit -Sn 50 && ulimit -Hn 50 && exec '" + VBoardExe() + "' \"$@\"\n", 0755);
	const board_testing::BoardProcess board(wrapper, set_.Name(), 1);
	ASSERT_TRUE(board.Ready());
	board_testing::PeerProcess crowd({HOSTILE_PEER_EXE, "crowd", board.Address(), "2.5", "300"});
	ASSERT_TRUE(crowd.Running());
	std::this_thread::sleep_for(500ms); // the crowd gathers
	const auto cycles = board_testing::MeasureOpens(1, 1000ms, 20ms);
	EXPECT_GT(cycles.opens.calls, 10u);
	EXPECT_EQ(cycles.opens.failed, 0u) << board_testing::Describe(cycles.opens);
	ExpectTheBoardAnswers(board, "during the crowd", 1);
	crowd.Wait();
	ExpectTheBoardAnswers(board, "after the crowd", 1);
}

} // namespace
