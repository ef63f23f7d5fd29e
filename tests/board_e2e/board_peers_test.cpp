// Local programs of the board's user that misbehave on its socket or pipe,
// on every platform: a crowd of idle connections does not lock a new host
// out, programs that only glance at the board do not stop it, and a peer
// that pipelines requests and never reads its replies does not hold up the
// holder.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "link/transport.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST_F(BoardTest, IdleCrowdDoesNotLockOutANewHost)
{
	std::vector<board_os::Connection> crowd;
	for (int i = 0; i < 40; ++i) {
		crowd.push_back(board_os::ConnectLocal(board_->Address()));
		ASSERT_TRUE(crowd.back().Valid()) << i;
	}
	Connect();
	EXPECT_EQ(ATF_LCDPuts(handle_, "let in"), BRT_SUCCESS);
	EXPECT_EQ(board_->Lines()[0], "let in              ");
}

TEST_F(BoardTest, ClientsThatComeAndGoAtOnceDoNotStopTheBoard)
{
	// Each connects and closes again at once, as a program does that only
	// looks whether a board is there; some are gone before the board has
	// taken up the instance they came to.
	for (int i = 0; i < 500; ++i) {
		const auto glance = board_os::ConnectLocal(board_->Address());
		ASSERT_TRUE(glance.Valid()) << i;
	}
	Connect();
	EXPECT_EQ(ATF_LCDPuts(handle_, "still here"), BRT_SUCCESS);
	EXPECT_EQ(board_->Lines()[0], "still here          ");
}

TEST_F(BoardTest, PeerThatNeverReadsDoesNotHoldUpTheHolder)
{
	Connect();
	const auto greedy = board_os::ConnectLocal(board_->Address());
	ASSERT_TRUE(greedy.Valid());
	// Two thousand JSON snapshot requests in one go, replies never read.
	const uint8_t request[28] = {24, 0, 0, 0, 8, 2, 0, 0, 1};
	std::vector<uint8_t> burst;
	for (int i = 0; i < 2000; ++i)
		burst.insert(burst.end(), request, request + sizeof request);
	ASSERT_EQ(board_os::SendAll(greedy, burst.data(), burst.size(), Clock::now() + std::chrono::seconds(2)),
	          board_os::IoStatus::Ok);

	// Every call succeeds meanwhile; how long each takes: bench/board_peers.
	const auto until = Clock::now() + std::chrono::milliseconds(1500);
	while (Clock::now() < until)
		ASSERT_EQ(ATF_LCDWriteData(handle_, 'x'), BRT_SUCCESS);
}

} // namespace
