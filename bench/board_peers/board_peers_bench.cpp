// board_peers_bench: the round trips of a host holding a board (Orbelin's
// calls: a clock tick every second, status reads in between) while hostile
// peers of the same user work on the board's socket, side by side with the
// same host alone, in one run; and beside them the time a host takes to
// open the board (BRT_Open every 20 ms, as a program started again and
// again) under the same peers. Conditions take turns, round after round, so
// that the machine's load falls on all of them alike.
//   board_peers_bench [ROUNDS (default 5)] [SECONDS per round (default 2)]
//                     [BASELINE_VBOARD]
// With BASELINE_VBOARD (another build's vboard, say the one before a
// change), it runs as board 1 beside this build's board 0, and each
// condition is measured on both in turns: before and after, side by side.
// Each condition gets boards started afresh, so that a board that a
// condition left unable to answer shows it there and nowhere else.
// Targets (this build's board): with any hostile peer, no failed call and
// the worst round trip under 50 ms; under every condition, no failed
// BRT_Open and the worst under 100 ms.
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

// What one board did under a condition.
struct Figures {
	board_testing::RoundTrips trips;
	board_testing::RoundTrips opens;
};

struct Condition {
	const char *name;
	std::vector<std::string> peerArgs; // hostile_peer MODE and its arguments after SOCKET SECONDS; none: alone
	Figures figures[2];                // this build's board, the baseline's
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

// One round of `condition` on board `number` of `exe`, started afresh in
// the set `dir`: the holder's round trips, then BRT_Open again and again.
// False when the board did not start.
bool MeasureRound(Condition &condition, const std::string &exe, const std::string &dir, uint32_t number, double seconds)
{
	const board_testing::BoardProcess board(exe, dir, number);
	if (!board.Ready()) {
		std::fprintf(stderr, "board_peers_bench: %s did not start\n", exe.c_str());
		return false;
	}
	const board_testing::PeerProcess peer(PeerCommand(board.Address(), condition, 2 * seconds + 1.0));
	std::this_thread::sleep_for(300ms); // the peers get going
	const auto half = std::chrono::milliseconds(static_cast<long>(seconds * 1000));
	Figures &figures = condition.figures[number];
	std::string why;
	const BRT_HANDLE handle = board_testing::OpenAndAttach(number, why);
	if (handle == 0) {
		std::fprintf(stderr, "board_peers_bench: board %u: %s (%s)\n", number, why.c_str(), condition.name);
		++figures.trips.failed;
	} else {
		Append(figures.trips, board_testing::MeasureRoundTrips(handle, half, 2000us));
		BRT_Close(handle);
	}
	Append(figures.opens, board_testing::MeasureOpens(number, half, 20ms).opens);
	return true;
}

const char *BoardName(std::size_t number) { return number == 0 ? "" : " (baseline)"; }

double Ratio(double x, double base) { return base > 0 ? x / base : 0.0; }

} // namespace

int main(int argc, char **argv)
{
	std::signal(SIGPIPE, SIG_IGN);
	const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
	const double seconds = argc > 2 ? std::max(0.5, std::atof(argv[2])) : 2.0;
	board_testing::TempDir dir;
	std::vector<std::string> boards = {VBOARD_EXE};
	if (argc > 3)
		boards.push_back(argv[3]);
	if (::chdir(VBOARD_BIN_DIR) != 0) {
		std::fprintf(stderr, "board_peers_bench: no %s\n", VBOARD_BIN_DIR);
		return 1;
	}

	std::vector<Condition> conditions = {
	    {"alone", {}, {}},
	    {"burst of 819 pictures, read", {"burst", "819", "png"}, {}},
	    {"burst of 819 JSON states, read", {"burst", "819", "json"}, {}},
	    {"5 peers pipelining, never reading", {"deaf", "5"}, {}},
	    {"40 idle and half-sent connections", {"crowd", "40"}, {}},
	    {"2000 idle and half-sent connections", {"crowd", "2000"}, {}},
	    {"4 threads connecting and closing", {"churn", "4"}, {}},
	    {"4 threads sending an open, closing", {"opens", "4"}, {}},
	    {"64 malformed requests, again", {"malformed", "64"}, {}},
	    {"a peer reconnecting, table full", {"reconnect", "64"}, {}},
	    {"a peer reconnecting 2000", {"reconnect", "2000"}, {}},
	};
	for (int round = 0; round < rounds; ++round)
		for (Condition &condition : conditions)
			for (std::size_t number = 0; number < boards.size(); ++number)
				if (!MeasureRound(condition, boards[number], dir.Path(), static_cast<uint32_t>(number), seconds))
					return 1;

	std::printf("holder's round trips, %d rounds of %.1f s per condition (us); x: the same board alone\n", rounds, seconds);
	std::printf("%-48s %7s %6s %9s %9s %9s %8s %8s %8s\n", "condition", "calls", "failed", "median", "p99", "worst", "med/x",
	            "p99/x", "worst/x");
	bool met = true, opened = true;
	for (Condition &condition : conditions)
		for (std::size_t number = 0; number < boards.size(); ++number) {
			auto &t = condition.figures[number].trips;
			auto &a = conditions[0].figures[number].trips;
			board_testing::Summarize(t);
			board_testing::Summarize(a);
			const std::string name = std::string(condition.name) + BoardName(number);
			std::printf("%-48s %7zu %6zu %9.0f %9.0f %9.0f %8.2f %8.2f %8.2f\n", name.c_str(), t.calls, t.failed, t.medianUs,
			            t.p99Us, t.worstUs, Ratio(t.medianUs, a.medianUs), Ratio(t.p99Us, a.p99Us), Ratio(t.worstUs, a.worstUs));
			if (number == 0)
				met = met && t.failed == 0 && t.worstUs < 50'000;
		}
	std::printf("\nBRT_Open every 20 ms, the same conditions (us)\n");
	std::printf("%-48s %7s %6s %9s %9s %9s\n", "condition", "opens", "failed", "median", "p99", "worst");
	for (Condition &condition : conditions)
		for (std::size_t number = 0; number < boards.size(); ++number) {
			auto &o = condition.figures[number].opens;
			board_testing::Summarize(o);
			const std::string name = std::string(condition.name) + BoardName(number);
			std::printf("%-48s %7zu %6zu %9.0f %9.0f %9.0f\n", name.c_str(), o.calls, o.failed, o.medianUs, o.p99Us, o.worstUs);
			if (number == 0)
				opened = opened && o.failed == 0 && o.worstUs < 100'000;
		}
	std::printf("\ntarget with every hostile peer: no failed call, worst < 50000 us: %s\n", met ? "met" : "MISSED");
	std::printf("target under every condition: no failed BRT_Open, worst < 100000 us: %s\n", opened ? "met" : "MISSED");
	return 0;
}
