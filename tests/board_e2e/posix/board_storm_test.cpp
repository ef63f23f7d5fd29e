// The board opened while other local programs of its user storm its socket:
// threads connecting and closing in a loop, peers reconnecting with the
// table full, newcomers slow to send their first request, and many hosts at
// once against a board that never answers. A host's BRT_Open always gets
// the board, and the holder's calls never fail.
#include <atomic>
#include <chrono>
#include <thread>

#include "board_fixture.h"
#include "link/posix/unix_socket.h"
#include "link/wire.h"
#include "holder.h"
#include "peer_process.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Storm {
	const char *name;
	std::vector<std::string> peer; // hostile_peer MODE and its arguments after SOCKET SECONDS
	int copies;
};

void PrintTo(const Storm &storm, std::ostream *out) { *out << storm.name; }

// Newcomers one after another, each waiting `delay` between connecting and
// asking for a snapshot; how many the board closed without a reply.
int PushedOut(const std::string &socket, std::chrono::microseconds delay, int count)
{
	const std::vector<uint8_t> request = wire::EncodeRequest({wire::Op::Snapshot, 0, 0, 0, {}});
	int pushedOut = 0;
	for (int i = 0; i < count; ++i) {
		const auto deadline = Clock::now() + 1s;
		board_os::Connection fd = board_os::ConnectLocal(socket, deadline);
		std::this_thread::sleep_for(delay);
		uint8_t prefix[wire::kLengthSize];
		if (!fd.Valid() || board_os::SendAll(fd, request.data(), request.size(), deadline) != board_os::IoStatus::Ok ||
		    board_os::ReceiveExact(fd, prefix, sizeof prefix, deadline) != board_os::IoStatus::Ok)
			++pushedOut;
	}
	return pushedOut;
}

class BoardStormTest : public BoardTest, public ::testing::WithParamInterface<Storm> {
protected:
	std::vector<std::unique_ptr<board_testing::PeerProcess>> StartStorm(double seconds)
	{
		std::vector<std::unique_ptr<board_testing::PeerProcess>> peers;
		for (int i = 0; i < GetParam().copies; ++i) {
			std::vector<std::string> argv = {HOSTILE_PEER_EXE, GetParam().peer[0], board_->Address(), std::to_string(seconds)};
			argv.insert(argv.end(), GetParam().peer.begin() + 1, GetParam().peer.end());
			peers.push_back(std::make_unique<board_testing::PeerProcess>(argv));
			EXPECT_TRUE(peers.back()->Running());
		}
		std::this_thread::sleep_for(200ms);
		return peers;
	}
};

TEST_P(BoardStormTest, EveryOpenSucceedsAndTheHolderIsNeverDisturbed)
{
	const auto peers = StartStorm(10);
	std::string why;
	const BRT_HANDLE holder = board_testing::OpenAndAttach(0, why);
	ASSERT_NE(holder, 0u) << why;
	std::atomic<int> pushedOut{0};
	std::thread newcomers([&] {
		for (const auto delay : {0us, 50us, 200us, 1000us})
			pushedOut += PushedOut(board_->Address(), delay, 10);
	});
	const auto held = board_testing::MeasureRoundTrips(holder, 700ms, 2000us);
	newcomers.join();
	BRT_Close(holder);
	EXPECT_EQ(held.failed, 0u) << board_testing::Describe(held);
	EXPECT_EQ(pushedOut, 0) << "newcomers closed before their first turn";

	const auto cycles = board_testing::MeasureOpens(0, 1000ms, 20ms);
	EXPECT_GT(cycles.opens.calls, 10u);
	EXPECT_EQ(cycles.opens.failed, 0u) << board_testing::Describe(cycles.opens);
	EXPECT_EQ(cycles.held.failed, 0u) << board_testing::Describe(cycles.held);
}

const Storm kStorms[] = {
    {"OneThreadConnectingAndClosing", {"churn", "1"}, 1},
    {"FourThreadsConnectingAndClosing", {"churn", "4"}, 1},
    {"PeerReconnectingWithTheTableFull", {"reconnect", "64"}, 1},
    {"FourPeersReconnecting", {"reconnect", "16"}, 4},
};

INSTANTIATE_TEST_SUITE_P(Storms, BoardStormTest, ::testing::ValuesIn(kStorms),
                         [](const ::testing::TestParamInfo<Storm> &info) { return std::string(info.param.name); });

// However many threads call at once, each BRT_Open on a board that never
// answers gives up (how soon, all of them together: bench/board_faults).
TEST_F(BoardTest, ManyOpensAtOnceOnAHungBoardAllEnd)
{
	board_->Suspend();
	std::atomic<int> opened{0}, ended{0};
	std::vector<std::thread> hosts;
	for (int i = 0; i < 80; ++i)
		hosts.emplace_back([&] {
			if (BRT_HANDLE handle = BRT_Open(0)) {
				++opened;
				BRT_Close(handle);
			}
			++ended;
		});
	for (std::thread &host : hosts)
		host.join();
	board_->Resume();
	EXPECT_EQ(opened, 0);
	EXPECT_EQ(ended, 80);
}

} // namespace
