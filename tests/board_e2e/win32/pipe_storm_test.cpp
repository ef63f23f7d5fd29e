// The board opened while other programs of its user storm its pipe:
// threads connecting and dropping in a loop, peers reconnecting, a process
// serving instances of its own under the board's name, and many calls at
// once against a board that never answers. A host's BRT_Open always gets
// the board (no board but an impostor: none), and the holder's calls never
// fail.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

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
	    {"4 threads sending an open and dropping", board_testing::SendAndDrop, 4},
	    {"2,000 silent connections made again as they are closed", board_testing::SilentCrowd, 16},
	    {"2,000 half-sent requests made again as they are closed", board_testing::HalfSentCrowd, 16},
	};
	for (const Storm &storm : storms)
		ExpectUndisturbed(storm);
}

// A host gets the board after bursts that leave every slot closing at once:
// it opens within a while (a board gone deaf never answers again), and
// then every time.
void ExpectTheBoardAnswers(const char *after)
{
	const auto giveUp = Clock::now() + 10s;
	BRT_HANDLE handle = 0;
	while (handle == 0 && Clock::now() < giveUp)
		handle = BRT_Open(0);
	ASSERT_NE(handle, 0u) << after << ": no open succeeded within 10 s";
	EXPECT_EQ(BRT_Close(handle), BRT_SUCCESS) << after;
	for (int i = 0; i < 10; ++i) {
		handle = BRT_Open(0);
		ASSERT_NE(handle, 0u) << after << ": open " << i;
		EXPECT_EQ(BRT_Initialize(handle), BRT_SUCCESS) << after << ": open " << i;
		EXPECT_EQ(BRT_Close(handle), BRT_SUCCESS) << after << ": open " << i;
	}
}

// `count` connections at once, each sending `frame` and left open until
// the board drops it.
void Burst(const std::string &address, int count, const std::vector<uint8_t> &frame)
{
	std::vector<board_os::Connection> pipes;
	for (int i = 0; i < count; ++i) {
		board_os::Connection pipe = board_os::ConnectLocal(address);
		if (pipe.Valid())
			board_os::SendAll(pipe, frame.data(), frame.size(), Clock::now() + 1s);
		pipes.push_back(std::move(pipe));
	}
	for (board_os::Connection &pipe : pipes) {
		uint8_t reply[64];
		std::size_t received = 0;
		while (pipe.Valid() &&
		       board_os::Receive(pipe, reply, sizeof reply, Clock::now() + 2s, received) == board_os::IoStatus::Ok) {
		}
	}
}

// Connections made by 4 threads for a while and kept, silent, beyond what
// the board's table and its waiting room hold; then each sends `frame` at
// once, which makes the board close every one it has admitted in one turn.
void SilentThenAllAtOnce(const std::string &address, const std::vector<uint8_t> &frame)
{
	std::mutex mutex;
	std::vector<board_os::Connection> pipes;
	std::vector<std::thread> connecting;
	const auto end = Clock::now() + 300ms;
	for (int i = 0; i < 4; ++i)
		connecting.emplace_back([&] {
			while (Clock::now() < end) {
				board_os::Connection pipe = board_os::ConnectLocal(address, Clock::now() + 50ms);
				const std::lock_guard<std::mutex> lock(mutex);
				if (pipe.Valid())
					pipes.push_back(std::move(pipe));
			}
		});
	for (std::thread &thread : connecting)
		thread.join();
	for (const board_os::Connection &pipe : pipes)
		board_os::SendAll(pipe, frame.data(), frame.size(), Clock::now() + 50ms);
	std::this_thread::sleep_for(100ms);
}

TEST_F(PipeStormTest, BurstsThatCloseEverySlotLeaveTheBoardAnswering)
{
	// A request frame whose protocol version is wrong, and a length prefix
	// announcing more than any request.
	const std::vector<uint8_t> malformed = {24, 0, 0, 0, 1, 0xEE, 0, 0, 0, 0, 0, 0, 0, 0,
	                                        0,  0, 0, 0, 0, 0,    0, 0, 0, 0, 0, 0, 0, 0};
	const std::vector<uint8_t> oversized = {0xFF, 0xFF, 0xFF, 0x7F};
	Burst(board_->Address(), 64, malformed);
	ExpectTheBoardAnswers("64 malformed requests at once");
	Burst(board_->Address(), 64, oversized);
	ExpectTheBoardAnswers("64 oversized length prefixes at once");
	SilentThenAllAtOnce(board_->Address(), oversized);
	ExpectTheBoardAnswers("silent connections beyond the table sending oversized length prefixes at once");
}

// A stopped board (a debugger, a suspended job, a machine under heavy
// load) with many threads opening it: every open times out, and once the
// board continues, a host opens it.
TEST_F(PipeStormTest, AStoppedBoardWithManyOpeningThreadsAnswersOnceContinued)
{
	board_->Suspend();
	std::atomic<int> failed{0};
	std::vector<std::thread> hosts;
	for (int i = 0; i < 40; ++i)
		hosts.emplace_back([&failed] {
			const BRT_HANDLE handle = BRT_Open(0);
			if (handle == 0)
				++failed;
			else
				BRT_Close(handle);
		});
	for (std::thread &host : hosts)
		host.join();
	board_->Resume();
	EXPECT_EQ(failed, 40);
	ExpectTheBoardAnswers("40 threads opening the stopped board");
	const board_testing::StormThreads crowd(board_testing::SendAndDrop, 4, board_->Address());
	ExpectTheBoardAnswers("4 threads sending an open and dropping");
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
