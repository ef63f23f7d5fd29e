// board_peers_bench: the round trips of a host holding a board (Orbelin's
// calls: a clock tick every second, status reads in between) while hostile
// peers of the same user work on the board's socket, side by side with the
// same host alone, in one run. Conditions take turns, round after round, so
// that the machine's load falls on all of them alike.
//   board_peers_bench [ROUNDS (default 5)] [SECONDS per round (default 2)]
// Target: with any hostile peer, no failed call and the worst round trip
// under 50 ms.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "holder.h"
#include "temp_dir.h"
#include "vboard_process.h"

extern char **environ;

namespace {

using namespace std::chrono_literals;

struct Condition {
	const char *name;
	std::vector<std::string> peerArgs; // hostile_peer MODE and its arguments after SOCKET SECONDS; none: alone
	board_testing::RoundTrips trips;
};

// Starts hostile_peer MODE SOCKET SECONDS ARGS...; its pid, or -1.
pid_t StartPeer(const std::string &socket, const Condition &condition, double seconds)
{
	std::vector<std::string> args = {HOSTILE_PEER_EXE, condition.peerArgs[0], socket, std::to_string(seconds)};
	args.insert(args.end(), condition.peerArgs.begin() + 1, condition.peerArgs.end());
	std::vector<char *> argv;
	for (std::string &arg : args)
		argv.push_back(arg.data());
	argv.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
	pid_t pid = -1;
	if (posix_spawn(&pid, HOSTILE_PEER_EXE, &actions, nullptr, argv.data(), environ) != 0)
		pid = -1;
	posix_spawn_file_actions_destroy(&actions);
	return pid;
}

void EndPeer(pid_t pid)
{
	if (pid <= 0)
		return;
	::kill(pid, SIGTERM);
	::waitpid(pid, nullptr, 0);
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
	board_testing::VBoardProcess board(VBOARD_EXE, dir.Path(), 0);
	if (!board.Ready() || ::chdir(VBOARD_BIN_DIR) != 0) {
		std::fprintf(stderr, "board_peers_bench: vboard did not start\n");
		return 1;
	}
	std::string why;
	const BRT_HANDLE handle = board_testing::OpenAndAttach(0, why);
	if (handle == 0) {
		std::fprintf(stderr, "board_peers_bench: %s\n", why.c_str());
		return 1;
	}

	std::vector<Condition> conditions = {
	    {"alone", {}, {}},
	    {"burst of 819 pictures, read", {"burst", "819", "png"}, {}},
	    {"burst of 819 JSON states, read", {"burst", "819", "json"}, {}},
	    {"5 peers pipelining, never reading", {"deaf", "5"}, {}},
	    {"40 idle and half-sent connections", {"crowd", "40"}, {}},
	};
	const auto settle = 300ms;
	for (int round = 0; round < rounds; ++round) {
		for (Condition &condition : conditions) {
			const pid_t peer = condition.peerArgs.empty() ? -1 : StartPeer(board.SocketPath(), condition, seconds + 1.0);
			std::this_thread::sleep_for(settle);
			const auto trips = board_testing::MeasureRoundTrips(
			    handle, std::chrono::milliseconds(static_cast<long>(seconds * 1000)), 2000us);
			EndPeer(peer);
			Append(condition.trips, trips);
		}
	}
	BRT_Close(handle);

	std::printf("holder's round trips, %d rounds of %.1f s per condition (us)\n", rounds, seconds);
	std::printf("%-36s %7s %6s %9s %9s %9s %8s %8s %8s\n", "condition", "calls", "failed", "median", "p99", "worst",
	            "med/x", "p99/x", "worst/x");
	bool met = true;
	const Condition &alone = conditions[0];
	for (Condition &condition : conditions) {
		board_testing::Summarize(condition.trips);
		const auto &t = condition.trips;
		const auto &a = alone.trips;
		auto ratio = [](double x, double base) { return base > 0 ? x / base : 0.0; };
		std::printf("%-36s %7zu %6zu %9.0f %9.0f %9.0f %8.2f %8.2f %8.2f\n", condition.name, t.calls, t.failed,
		            t.medianUs, t.p99Us, t.worstUs, ratio(t.medianUs, a.medianUs), ratio(t.p99Us, a.p99Us),
		            ratio(t.worstUs, a.worstUs));
		met = met && t.failed == 0 && t.worstUs < 50'000;
	}
	std::printf("\ntarget with every hostile peer: no failed call, worst < 50000 us: %s\n", met ? "met" : "MISSED");
	return 0;
}
