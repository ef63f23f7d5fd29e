// What link/transport.h promises, checked on this platform's transport
// (both ends of a real connection, connected_pair.h): deadlines, partial
// reads and writes, a peer that closed against a handle that is no
// connection, the same-user check, a peer that stops reading, many
// connections. Each call that could hang runs beside the test, which waits
// for it only long enough to end a hung one; what is judged is order (a
// timeout never comes before its deadline), never how long a call took.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <numeric>
#include <thread>
#include <vector>

#include "connected_pair.h"
#include "link/transport.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using board_os::IoStatus;
using board_os::ReceiveMode;

// Ends a call that hangs; never reached by one that keeps its promise.
constexpr auto kHung = 30s;
// Far enough ahead that a call with this deadline only returns on data.
constexpr auto kFar = 60s;
// Near enough that a test waits for it, far enough that it has not passed
// before the call starts.
constexpr auto kNear = 50ms;

struct Mode {
	const char *name;
	ReceiveMode mode;
};
constexpr Mode kModes[] = {
    {"Available", ReceiveMode::Available},
    {"Waiting", ReceiveMode::Waiting},
    {"Spinning", ReceiveMode::Spinning},
};

// Runs `call` beside the test; a call that has not ended in kHung ends the
// program (its thread cannot be stopped).
template <typename Call>
bool EndsInTime(Call call)
{
	auto done = std::async(std::launch::async, call);
	if (done.wait_for(kHung) != std::future_status::ready) {
		std::fprintf(stderr, "%s: a call hung\n", testing::UnitTest::GetInstance()->current_test_info()->name());
		std::abort();
	}
	done.get();
	return true;
}

std::vector<uint8_t> Pattern(std::size_t size)
{
	std::vector<uint8_t> bytes(size);
	for (std::size_t i = 0; i < size; ++i)
		bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
	return bytes;
}

class TransportTest : public testing::Test {
protected:
	void SetUp() override
	{
		pair_ = maker_.Make();
		ASSERT_TRUE(pair_.host.Valid() && pair_.board.Valid());
	}

	// The host's end prepared for `mode` as the host prepares it.
	void Prepare(ReceiveMode mode, std::chrono::milliseconds limit = 1ms)
	{
		if (mode == ReceiveMode::Waiting) {
			ASSERT_TRUE(board_os::UseWaitingReceives(pair_.host, limit));
		}
	}

	void BoardSends(const std::vector<uint8_t> &bytes)
	{
		ASSERT_EQ(board_os::SendAll(pair_.board, bytes.data(), bytes.size(), Clock::now() + kFar), IoStatus::Ok);
	}

	link_testing::PairMaker maker_;
	link_testing::ConnectedPair pair_;
};

TEST_F(TransportTest, ReceiveWithItsDeadlinePassedTimesOutWithoutWaiting)
{
	for (const Mode &m : kModes) {
		if (!board_os::SupportsReceiveMode(m.mode))
			continue;
		Prepare(m.mode, 60s); // a waiting receive's limit does not hold it past its deadline
		IoStatus status = IoStatus::Ok;
		std::size_t received = 0;
		uint8_t byte = 0;
		ASSERT_TRUE(EndsInTime([&] { status = board_os::Receive(pair_.host, &byte, 1, Clock::now() - 1ms, received, m.mode); }))
		    << m.name;
		EXPECT_EQ(status, IoStatus::Timeout) << m.name;
	}
}

TEST_F(TransportTest, ReceiveWithItsDeadlinePassedTakesWhatIsAlreadyThere)
{
	for (const Mode &m : kModes) {
		if (!board_os::SupportsReceiveMode(m.mode))
			continue;
		Prepare(m.mode, 60s);
		BoardSends({7, 8});
		uint8_t got[2] = {};
		std::size_t received = 0;
		// Sent in one write: the second is there once the first has come.
		ASSERT_EQ(board_os::ReceiveExact(pair_.host, got, 1, Clock::now() + kFar), IoStatus::Ok) << m.name;
		IoStatus status = IoStatus::Error;
		ASSERT_TRUE(EndsInTime([&] { status = board_os::Receive(pair_.host, got + 1, 1, Clock::now() - 1ms, received, m.mode); }))
		    << m.name;
		ASSERT_EQ(status, IoStatus::Ok) << m.name;
		EXPECT_EQ(got[1], 8) << m.name;
	}
}

TEST_F(TransportTest, ReceiveTimesOutOnlyOnceItsDeadlineHasPassed)
{
	// Limits either side of the deadline: a waiting receive ends at its
	// deadline, not at the limit its connection was prepared with.
	for (const auto limit : {1ms, 60000ms}) {
		for (const Mode &m : kModes) {
			if (!board_os::SupportsReceiveMode(m.mode))
				continue;
			Prepare(m.mode, limit);
			IoStatus status = IoStatus::Ok;
			Clock::time_point deadline, returned;
			ASSERT_TRUE(EndsInTime([&] {
				std::size_t received = 0;
				uint8_t byte = 0;
				deadline = Clock::now() + kNear;
				status = board_os::Receive(pair_.host, &byte, 1, deadline, received, m.mode);
				returned = Clock::now();
			})) << m.name
			    << ", limit " << limit.count() << " ms";
			EXPECT_EQ(status, IoStatus::Timeout) << m.name;
			EXPECT_GE(returned, deadline) << m.name << ", limit " << limit.count() << " ms";
		}
	}
}

TEST_F(TransportTest, ReceiveReturnsWhatArrivesBeforeItsDeadline)
{
	for (const Mode &m : kModes) {
		if (!board_os::SupportsReceiveMode(m.mode))
			continue;
		Prepare(m.mode);
		const std::vector<uint8_t> sent = {1, 2, 3};
		std::vector<uint8_t> got(16);
		std::size_t received = 0;
		IoStatus status = IoStatus::Error;
		ASSERT_TRUE(EndsInTime([&] {
			std::thread board([&] { BoardSends(sent); });
			status = board_os::Receive(pair_.host, got.data(), got.size(), Clock::now() + kFar, received, m.mode);
			board.join();
		})) << m.name;
		ASSERT_EQ(status, IoStatus::Ok) << m.name;
		ASSERT_GT(received, 0u) << m.name;
		// Whatever has not come with the first receive comes with the next.
		while (received < sent.size()) {
			std::size_t more = 0;
			ASSERT_EQ(board_os::Receive(pair_.host, got.data() + received, got.size() - received, Clock::now() + kFar, more),
			          IoStatus::Ok);
			received += more;
		}
		got.resize(received);
		EXPECT_EQ(got, sent) << m.name;
	}
}

TEST_F(TransportTest, AModeThePlatformCannotDoIsRefusedWithoutReading)
{
	for (const Mode &m : kModes) {
		if (board_os::SupportsReceiveMode(m.mode))
			continue;
		BoardSends({42});
		std::size_t received = 0;
		uint8_t byte = 0;
		EXPECT_EQ(board_os::Receive(pair_.host, &byte, 1, Clock::now() + kFar, received, m.mode), IoStatus::Error) << m.name;
		ASSERT_EQ(board_os::ReceiveExact(pair_.host, &byte, 1, Clock::now() + kFar), IoStatus::Ok) << m.name;
		EXPECT_EQ(byte, 42) << m.name;
	}
}

TEST_F(TransportTest, ReceiveTakesNoMoreThanItsRoomAndLeavesTheRest)
{
	const std::vector<uint8_t> sent = Pattern(10);
	BoardSends(sent);
	std::vector<uint8_t> got(sent.size());
	ASSERT_EQ(board_os::ReceiveExact(pair_.host, got.data(), 4, Clock::now() + kFar), IoStatus::Ok);
	std::size_t received = 0;
	ASSERT_EQ(board_os::Receive(pair_.host, got.data() + 4, 3, Clock::now() + kFar, received), IoStatus::Ok);
	ASSERT_GE(received, 1u);
	ASSERT_LE(received, 3u);
	ASSERT_EQ(board_os::ReceiveExact(pair_.host, got.data() + 4 + received, sent.size() - 4 - received, Clock::now() + kFar),
	          IoStatus::Ok);
	EXPECT_EQ(got, sent);
}

TEST_F(TransportTest, ReceiveExactGathersPiecesAndTimesOutOnAShortMessage)
{
	const std::vector<uint8_t> sent = Pattern(300);
	std::vector<uint8_t> got(sent.size());
	IoStatus status = IoStatus::Error;
	ASSERT_TRUE(EndsInTime([&] {
		std::thread board([&] {
			for (std::size_t at = 0; at < sent.size(); at += 100)
				BoardSends({sent.begin() + at, sent.begin() + at + 100});
		});
		status = board_os::ReceiveExact(pair_.host, got.data(), got.size(), Clock::now() + kFar);
		board.join();
	}));
	ASSERT_EQ(status, IoStatus::Ok);
	EXPECT_EQ(got, sent);

	BoardSends({1, 2});
	Clock::time_point deadline, returned;
	ASSERT_TRUE(EndsInTime([&] {
		deadline = Clock::now() + kNear;
		status = board_os::ReceiveExact(pair_.host, got.data(), 3, deadline);
		returned = Clock::now();
	}));
	EXPECT_EQ(status, IoStatus::Timeout);
	EXPECT_GE(returned, deadline);
}

TEST_F(TransportTest, SendAllHandsOverMoreThanThePeerTakesAtOnce)
{
	const std::vector<uint8_t> sent = Pattern(4 << 20);
	std::vector<uint8_t> got(sent.size());
	IoStatus sending = IoStatus::Error, receiving = IoStatus::Error;
	ASSERT_TRUE(EndsInTime([&] {
		std::thread board([&] {
			// In small pieces: the sender's writes are taken partly.
			std::size_t at = 0;
			receiving = IoStatus::Ok;
			while (at < got.size() && receiving == IoStatus::Ok) {
				std::size_t received = 0;
				receiving = board_os::Receive(pair_.board, got.data() + at, std::min<std::size_t>(4093, got.size() - at),
				                              Clock::now() + kFar, received);
				at += received;
			}
		});
		sending = board_os::SendAll(pair_.host, sent.data(), sent.size(), Clock::now() + kFar);
		board.join();
	}));
	EXPECT_EQ(sending, IoStatus::Ok);
	EXPECT_EQ(receiving, IoStatus::Ok);
	EXPECT_TRUE(got == sent);
}

TEST_F(TransportTest, SendAllToAPeerThatStopsReadingTimesOutAtItsDeadline)
{
	const std::vector<uint8_t> flood = Pattern(16 << 20);
	IoStatus status = IoStatus::Ok;
	Clock::time_point deadline, returned;
	ASSERT_TRUE(EndsInTime([&] {
		deadline = Clock::now() + kNear;
		status = board_os::SendAll(pair_.host, flood.data(), flood.size(), deadline);
		returned = Clock::now();
	}));
	EXPECT_EQ(status, IoStatus::Timeout);
	EXPECT_GE(returned, deadline);
}

TEST_F(TransportTest, APeerThatClosedIsClosedInEveryCall)
{
	BoardSends({9});
	pair_.board.Reset();
	uint8_t byte = 0;
	// What it sent before it closed comes first.
	ASSERT_EQ(board_os::ReceiveExact(pair_.host, &byte, 1, Clock::now() + kFar), IoStatus::Ok);
	EXPECT_EQ(byte, 9);
	for (const Mode &m : kModes) {
		if (!board_os::SupportsReceiveMode(m.mode))
			continue;
		Prepare(m.mode);
		std::size_t received = 0;
		IoStatus status = IoStatus::Ok;
		ASSERT_TRUE(EndsInTime([&] { status = board_os::Receive(pair_.host, &byte, 1, Clock::now() + kFar, received, m.mode); }))
		    << m.name;
		EXPECT_EQ(status, IoStatus::Closed) << m.name;
	}
	EXPECT_EQ(board_os::ReceiveExact(pair_.host, &byte, 1, Clock::now() + kFar), IoStatus::Closed);
	EXPECT_EQ(board_os::SendAll(pair_.host, &byte, 1, Clock::now() + kFar), IoStatus::Closed);
}

TEST_F(TransportTest, AHandleThatIsNoConnectionIsAnErrorNotAClosedPeer)
{
	const board_os::Connection none;
	uint8_t byte = 0;
	std::size_t received = 0;
	for (const Mode &m : kModes)
		EXPECT_EQ(board_os::Receive(none, &byte, 1, Clock::now() + kNear, received, m.mode), IoStatus::Error) << m.name;
	EXPECT_EQ(board_os::ReceiveExact(none, &byte, 1, Clock::now() + kNear), IoStatus::Error);
	EXPECT_EQ(board_os::SendAll(none, &byte, 1, Clock::now() + kNear), IoStatus::Error);
	EXPECT_FALSE(board_os::PeerIsSameUser(none));
}

TEST_F(TransportTest, BothEndsSeeAPeerOfTheirOwnUser)
{
	EXPECT_TRUE(board_os::PeerIsSameUser(pair_.host));
	EXPECT_TRUE(board_os::PeerIsSameUser(pair_.board));
}

TEST_F(TransportTest, ManyConnectionsCarryTheirOwnBytes)
{
	std::vector<link_testing::ConnectedPair> pairs;
	for (int i = 0; i < 64; ++i) {
		pairs.push_back(maker_.Make());
		ASSERT_TRUE(pairs.back().host.Valid()) << i;
	}
	for (std::size_t i = 0; i < pairs.size(); ++i) {
		const uint8_t byte = static_cast<uint8_t>(i);
		ASSERT_EQ(board_os::SendAll(pairs[i].host, &byte, 1, Clock::now() + kFar), IoStatus::Ok) << i;
	}
	for (std::size_t i = pairs.size(); i-- > 0;) {
		uint8_t byte = 0xFF;
		ASSERT_EQ(board_os::ReceiveExact(pairs[i].board, &byte, 1, Clock::now() + kFar), IoStatus::Ok) << i;
		EXPECT_EQ(byte, i) << i;
	}
}

TEST(ConnectLocalTest, NoBoardThereIsInvalidWithoutWaitingForTheDeadline)
{
	link_testing::PairMaker maker;
	for (const bool withDeadline : {false, true}) {
		bool valid = true;
		ASSERT_TRUE(EndsInTime([&] {
			valid = withDeadline ? board_os::ConnectLocal(maker.NoBoardPath(), Clock::now() + kFar).Valid()
			                     : board_os::ConnectLocal(maker.NoBoardPath()).Valid();
		}));
		EXPECT_FALSE(valid) << (withDeadline ? "with a deadline" : "without");
	}
}

} // namespace
