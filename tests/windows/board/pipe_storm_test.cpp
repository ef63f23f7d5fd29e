// The board opened while other programs of its user storm its pipe:
// threads connecting and dropping in a loop, peers reconnecting, a process
// serving instances of its own under the board's name, and many calls at
// once against a board that never answers. A host's BRT_Open always gets
// the board (no board but an impostor: none), and the holder's calls never
// fail.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "board_fixture.h"
#include "link/transport.h"
#include "pipe_storm.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Storm {
	const char *name;
	board_testing::StormPeer peer;
	int threads;
};

struct Opens {
	int tried = 0;
	int failed = 0;
	int heldCallsFailed = 0;
};

// BRT_Open every 20 ms for `duration`, then BRT_Initialize and BRT_Close.
Opens OpenAgainAndAgain(std::chrono::milliseconds duration)
{
	Opens opens;
	const auto end = Clock::now() + duration;
	for (auto next = Clock::now(); next < end; next += 20ms) {
		std::this_thread::sleep_until(next);
		++opens.tried;
		const BRT_HANDLE handle = BRT_Open(0);
		if (handle == 0) {
			++opens.failed;
			continue;
		}
		opens.heldCallsFailed += (BRT_Initialize(handle) != BRT_SUCCESS) + (BRT_Close(handle) != BRT_SUCCESS);
	}
	return opens;
}

class PipeStormTest : public BoardTest {
protected:
	// Under `storm`: the holder's calls, then a host opening again and again.
	void ExpectUndisturbed(const Storm &storm)
	{
		const board_testing::StormThreads threads(storm.peer, storm.threads, board_->Address());
		Connect();
		for (int i = 0; i < 50; ++i)
			ASSERT_EQ(ATF_LCDWriteData(handle_, 'x'), BRT_SUCCESS) << storm.name << ": holder call " << i;
		ASSERT_EQ(BRT_Close(handle_), BRT_SUCCESS) << storm.name;
		handle_ = 0;
		const Opens opens = OpenAgainAndAgain(800ms);
		EXPECT_GT(opens.tried, 10) << storm.name;
		EXPECT_EQ(opens.failed, 0) << storm.name << ": of " << opens.tried;
		EXPECT_EQ(opens.heldCallsFailed, 0) << storm.name;
	}
};

TEST_F(PipeStormTest, EveryOpenSucceedsAndTheHolderIsNeverDisturbed)
{
	const Storm storms[] = {
	    {"4 threads connecting and dropping", board_testing::ConnectAndDrop, 4},
	    {"32 threads connecting and dropping", board_testing::ConnectAndDrop, 32},
	    {"a peer reconnecting", board_testing::Reconnect, 1},
	    {"a process serving 8 instances of its own under the name", board_testing::Impostor, 1},
	};
	for (const Storm &storm : storms)
		ExpectUndisturbed(storm);
}

TEST_F(PipeStormTest, OnlyAnImpostorServingMeansNoBoard)
{
	const std::string name = board_->Address();
	board_->Kill();
	const board_testing::StormThreads impostor(board_testing::Impostor, 1, name);
	EXPECT_EQ(BRT_Open(0), 0u); // how soon: bench/board_faults
}

// However many threads wait at once on a board that never answers, each
// gives up at its deadline: 80 connections made while the board ran (those
// it made room for others by closing fail at once), then a request and its
// reply awaited on each from a thread of its own.
TEST_F(PipeStormTest, ManyCallsAtOnceOnAHungBoardAllEnd)
{
	std::vector<board_os::Connection> pipes;
	for (int i = 0; i < 80; ++i) {
		pipes.push_back(board_os::ConnectLocal(board_->Address()));
		ASSERT_TRUE(pipes.back().Valid()) << i;
	}
	board_->Suspend();
	std::atomic<int> timedOut{0}, ended{0};
	std::vector<std::thread> hosts;
	const uint8_t request[28] = {24, 0, 0, 0, 8, 2, 0, 0};
	for (const board_os::Connection &pipe : pipes)
		hosts.emplace_back([&] {
			const auto deadline = Clock::now() + 1s;
			uint8_t reply[4];
			if (board_os::SendAll(pipe, request, sizeof request, deadline) == board_os::IoStatus::Ok &&
			    board_os::ReceiveExact(pipe, reply, sizeof reply, deadline) == board_os::IoStatus::Timeout)
				++timedOut;
			++ended;
		});
	for (std::thread &host : hosts)
		host.join();
	board_->Resume();
	EXPECT_EQ(ended, 80);
	EXPECT_GT(timedOut, 0); // how soon, all of them together: bench/board_faults
}

} // namespace
