// board_peers_bench: the round trips of a host holding a board (Orbelin's
// calls: a clock tick every second, status reads in between) while hostile
// peers of the same user work on the board's socket, side by side with the
// same host alone, in one run; and beside them the time a host takes to
// open the board (BRT_Open every 20 ms, as a program started again and
// again) under the same peers. Conditions take turns, round after round, so
// that the machine's load falls on all of them alike.
//   board_peers_bench [ROUNDS (default 5)] [SECONDS per round (default 2)]
// Targets: with any hostile peer, no failed call and the worst round trip
// under 50 ms; under every condition, no failed BRT_Open and the worst
// under 100 ms.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "board_process.h"
#include "holder.h"
#include "peer_process.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;

struct Condition {
	const char *name;
	std::vector<std::string> peerArgs; // hostile_peer MODE and its arguments after SOCKET SECONDS; none: alone
	board_testing::RoundTrips trips;
	board_testing::RoundTrips opens;
};

// hostile_peer MODE SOCKET SECONDS ARGS...; nothing for the host alone.
std::vector<std::string> PeerCommand(const std::string &socket, const Condition &condition, double seconds)
{
	if (condition.peerArgs.empty())
		return {};
	std::vector<std::string> argv = {HOSTILE_PEER_EXE, condition.peerArgs[0], socket, std::to_string(seconds)};
	argv.insert(argv.end(), condition.peerArgs.begin() + 1, condition.peerArgs.end());
	return argv;
}

void Append(board_testing::RoundTrips &total, const board_testing::RoundTrips &round)
{
	total.calls += round.calls;
	if (round.failed && !total.failed)
		total.firstFailure = round.firstFailure;
	total.failed += round.failed;
	total.samplesUs.insert(total.samplesUs.end(), round.samplesUs.begin(), round.samplesUs.end());
}

} // namespace

int main(int argc, char **argv)
{
	std::signal(SIGPIPE, SIG_IGN);
	const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
	const double seconds = argc > 2 ? std::max(0.5, std::atof(argv[2])) : 2.0;
	board_testing::TempDir dir;
	board_testing::BoardProcess board(VBOARD_EXE, dir.Path(), 0);
	if (!board.Ready() || ::chdir(VBOARD_BIN_DIR) != 0) {
		std::fprintf(stderr, "board_peers_bench: vboard did not start\n");
		return 1;
	}

	std::vector<Condition> conditions = {
	    {"alone", {}, {}, {}},
	    {"burst of 819 pictures, read", {"burst", "819", "png"}, {}, {}},
	    {"burst of 819 JSON states, read", {"burst", "819", "json"}, {}, {}},
	    {"5 peers pipelining, never reading", {"deaf", "5"}, {}, {}},
	    {"40 idle and half-sent connections", {"crowd", "40"}, {}, {}},
	    {"4 threads connecting and closing", {"churn", "4"}, {}, {}},
	    {"a peer reconnecting, table full", {"reconnect", "64"}, {}, {}},
	};
	const auto settle = 300ms;
	for (int round = 0; round < rounds; ++round) {
		for (Condition &condition : conditions) {
			const board_testing::PeerProcess peer(PeerCommand(board.Address(), condition, 2 * seconds + 1.0));
			std::this_thread::sleep_for(settle);
			std::string why;
			const BRT_HANDLE handle = board_testing::OpenAndAttach(0, why);
			if (handle == 0) {
				std::fprintf(stderr, "board_peers_bench: %s (%s)\n", why.c_str(), condition.name);
				return 1;
			}
			const auto half = std::chrono::milliseconds(static_cast<long>(seconds * 1000));
			Append(condition.trips, board_testing::MeasureRoundTrips(handle, half, 2000us));
			BRT_Close(handle);
			Append(condition.opens, board_testing::MeasureOpens(0, half, 20ms).opens);
		}
	}

	std::printf("holder's round trips, %d rounds of %.1f s per condition (us)\n", rounds, seconds);
	std::printf("%-36s %7s %6s %9s %9s %9s %8s %8s %8s\n", "condition", "calls", "failed", "median", "p99", "worst", "med/x",
	            "p99/x", "worst/x");
	bool met = true, opened = true;
	const Condition &alone = conditions[0];
	for (Condition &condition : conditions) {
		board_testing::Summarize(condition.trips);
		const auto &t = condition.trips;
		const auto &a = alone.trips;
		auto ratio = [](double x, double base) { return base > 0 ? x / base : 0.0; };
		std::printf("%-36s %7zu %6zu %9.0f %9.0f %9.0f %8.2f %8.2f %8.2f\n", condition.name, t.calls, t.failed, t.medianUs,
		            t.p99Us, t.worstUs, ratio(t.medianUs, a.medianUs), ratio(t.p99Us, a.p99Us), ratio(t.worstUs, a.worstUs));
		met = met && t.failed == 0 && t.worstUs < 50'000;
	}
	std::printf("\nBRT_Open every 20 ms, the same conditions (us)\n");
	std::printf("%-36s %7s %6s %9s %9s %9s\n", "condition", "opens", "failed", "median", "p99", "worst");
	for (Condition &condition : conditions) {
		board_testing::Summarize(condition.opens);
		const auto &o = condition.opens;
		std::printf("%-36s %7zu %6zu %9.0f %9.0f %9.0f\n", condition.name, o.calls, o.failed, o.medianUs, o.p99Us, o.worstUs);
		opened = opened && o.failed == 0 && o.worstUs < 100'000;
	}
	std::printf("\ntarget with every hostile peer: no failed call, worst < 50000 us: %s\n", met ? "met" : "MISSED");
	std::printf("target under every condition: no failed BRT_Open, worst < 100000 us: %s\n", opened ? "met" : "MISSED");
	return 0;
}
