// pipe_peers_bench: board_peers_bench's Windows counterpart. The round
// trips of a host holding a real vboard.exe (a character written, again and
// again) while other programs of the same user storm the board's pipe, and
// beside them the time a host takes to open the board (BRT_Open every
// 20 ms, as a program started again and again) under the same storm, in one
// run. Conditions take turns, round after round, so that the machine's load
// falls on all of them alike.
//   pipe_peers_bench [ROUNDS (default 3)] [SECONDS per half round (default 1)] [OTHER_VBOARD_EXE]
// With OTHER_VBOARD_EXE (another build of vboard.exe, an earlier one for
// instance), that program runs as board 1 beside the built one as board 0
// under the same conditions in the same rounds, its figures side by side.
// Target: under every condition, no failed call or BRT_Open, and the worst
// BRT_Open under 250 ms (under Wine), crowds of 2,000 silent or half-sent
// connections made again as the board closes them included.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "brantor.h"
#include "lcd_api.h"
#include "board_process.h"
#include "board_set.h"
#include "pipe_storm.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Times {
	std::size_t failed = 0;
	std::vector<double> us;

	template <typename Call>
	bool Time(Call call)
	{
		const auto start = Clock::now();
		const bool ok = call();
		us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
		failed += ok ? 0 : 1;
		return ok;
	}

	// "calls failed median p99 worst"
	void Print(const char *name)
	{
		std::sort(us.begin(), us.end());
		auto at = [&](double p) {
			return us.empty()
			           ? 0.0
			           : us[std::min(us.size() - 1, static_cast<std::size_t>(p * static_cast<double>(us.size() - 1) + 0.5))];
		};
		std::printf("%-40s %7zu %6zu %9.0f %9.0f %9.0f\n", name, us.size(), failed, at(0.5), at(0.99), at(1.0));
	}
};

struct Condition {
	const char *name;
	board_testing::StormPeer peer; // none: the host alone
	int threads;
};

struct Measured {
	Times trips;
	Times opens;
};

void Hold(uint32_t board, Times &trips, std::chrono::milliseconds duration)
{
	const BRT_HANDLE handle = BRT_Open(board);
	if (!trips.Time([&] { return handle != 0 && BRT_Initialize(handle) == BRT_SUCCESS && ATF_LCDAttach(handle) == 0; }))
		return;
	for (const auto end = Clock::now() + duration; Clock::now() < end;) {
		if (!trips.Time([&] { return ATF_LCDWriteData(handle, 'x') == 0; }))
			break;
		::Sleep(2);
	}
	BRT_Close(handle);
}

void OpenAgainAndAgain(uint32_t board, Times &opens, std::chrono::milliseconds duration)
{
	const auto end = Clock::now() + duration;
	for (auto next = Clock::now(); next < end; next += 20ms) {
		std::this_thread::sleep_until(next);
		BRT_HANDLE handle = 0;
		if (opens.Time([&] { return (handle = BRT_Open(board)) != 0; }))
			BRT_Close(handle);
	}
}

} // namespace

int main(int argc, char **argv)
{
	const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
	const auto half = std::chrono::milliseconds(static_cast<long>((argc > 2 ? std::max(0.2, std::atof(argv[2])) : 1.0) * 1000));
	std::vector<std::string> programs{board_testing::BesideThisProgram(VBOARD_RELATIVE_EXE)};
	if (argc > 3)
		programs.push_back(argv[3]);
	// Quasel finds Quasel.atf in the current directory: where it was built.
	::SetCurrentDirectoryA(board_testing::BesideThisProgram(VBOARD_RELATIVE_DIR).c_str());
	const board_testing::BoardSet set;
	std::vector<std::unique_ptr<board_testing::BoardProcess>> boards;
	for (uint32_t number = 0; number < programs.size(); ++number) {
		boards.push_back(std::make_unique<board_testing::BoardProcess>(programs[number], set.Name(), number));
		if (!boards.back()->Ready()) {
			std::fprintf(stderr, "pipe_peers_bench: %s did not start\n", programs[number].c_str());
			return 1;
		}
	}
	const std::vector<Condition> conditions = {
	    {"alone", nullptr, 0},
	    {"4 threads connecting and dropping", board_testing::ConnectAndDrop, 4},
	    {"a peer reconnecting", board_testing::Reconnect, 1},
	    {"8 instances of an impostor", board_testing::Impostor, 1},
	    {"4 threads sending an open and dropping", board_testing::SendAndDrop, 4},
	    {"2,000 silent, made again when closed", board_testing::SilentCrowd, 16},
	    {"2,000 half-sent, made again when closed", board_testing::HalfSentCrowd, 16},
	};
	// measured[board][condition]
	std::vector<std::vector<Measured>> measured(boards.size(), std::vector<Measured>(conditions.size()));
	for (int round = 0; round < rounds; ++round) {
		for (std::size_t c = 0; c < conditions.size(); ++c) {
			for (uint32_t board = 0; board < boards.size(); ++board) {
				std::unique_ptr<board_testing::StormThreads> storm;
				if (conditions[c].peer)
					storm = std::make_unique<board_testing::StormThreads>(conditions[c].peer, conditions[c].threads,
					                                                      boards[board]->Address());
				Hold(board, measured[board][c].trips, half);
				OpenAgainAndAgain(board, measured[board][c].opens, half);
			}
		}
	}
	bool met = true;
	for (uint32_t board = 0; board < boards.size(); ++board) {
		std::printf("%s%s\n", board == 0 ? "" : "\n", programs[board].c_str());
		std::printf("holder's round trips, %d rounds of %lld ms per condition (us)\n", rounds,
		            static_cast<long long>(half.count()));
		std::printf("%-40s %7s %6s %9s %9s %9s\n", "condition", "calls", "failed", "median", "p99", "worst");
		for (std::size_t c = 0; c < conditions.size(); ++c)
			measured[board][c].trips.Print(conditions[c].name);
		std::printf("BRT_Open every 20 ms, the same conditions (us)\n");
		std::printf("%-40s %7s %6s %9s %9s %9s\n", "condition", "opens", "failed", "median", "p99", "worst");
		for (std::size_t c = 0; c < conditions.size(); ++c) {
			Measured &m = measured[board][c];
			m.opens.Print(conditions[c].name);
			if (board == 0)
				met = met && m.trips.failed == 0 && m.opens.failed == 0 && m.opens.us.back() < 250'000;
		}
	}
	std::printf(
	    "\ntarget for the built board under every condition: no failed call or BRT_Open, worst BRT_Open < 250000 us: %s\n",
	    met ? "met" : "MISSED");
	return 0;
}
