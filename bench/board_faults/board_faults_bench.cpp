// board_faults_bench: how long the stand-in's calls take when the board
// fails, side by side with a call to a board that answers and measured
// against the transfer timeout, round after round in one run: the first
// call after the board was killed and the next one on the dead handle; the
// first call to a board that stopped and the next one; and, where the
// platform lets another process serve the board's address, BRT_Open with
// only such an impostor there; and 80 hosts opening a stopped board at once,
// all of them, which must give up together rather than in turn.
//   board_faults_bench [ROUNDS (default 5)]
// Targets (share of the transfer timeout, the worst of all rounds): a killed
// board noticed within the platform's share (Unix 0.5, Windows 1.5); a dead
// handle failing within 0.1; a stopped board giving up after 0.9 to 2.5; the
// impostor taken for no board within 0.5; the 80 opens all ended within the
// platform's share (Unix 3, Windows 4).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board_link.h"
#include "board_process.h"
#include "board_set.h"
#include "brantor.h"
#include "lcd_api.h"
#include "platform_faults.h"

namespace {

using Clock = std::chrono::steady_clock;
const double kTransferTimeout = std::chrono::duration<double>(brantor::kTransferTimeout).count();

struct Row {
	const char *name;
	int32_t expected;   // the result every call must give
	double least, most; // the target, as shares of the transfer timeout
	std::vector<double> seconds;
	int wrongResults = 0;
};

// Times one call and files it under `row`.
void Time(Row &row, const std::function<int32_t()> &call)
{
	const auto start = Clock::now();
	const int32_t result = call();
	row.seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
	row.wrongResults += result != row.expected;
}

BRT_HANDLE OpenReady()
{
	const BRT_HANDLE handle = BRT_Open(0);
	if (handle != 0 && (BRT_Initialize(handle) != BRT_SUCCESS || ATF_LCDAttach(handle) != BRT_SUCCESS)) {
		BRT_Close(handle);
		return 0;
	}
	return handle;
}

double Median(std::vector<double> v)
{
	std::sort(v.begin(), v.end());
	return v.empty() ? 0 : v[v.size() / 2];
}

double Worst(const std::vector<double> &v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

} // namespace

int main(int argc, char **argv)
{
	faults_bench::IgnoreBrokenPipes();
	const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
	if (!board_testing::EnterDirectory(board_testing::BesideThisProgram(VBOARD_RELATIVE_DIR))) {
		std::fprintf(stderr, "board_faults_bench: no build folder with Quasel.atf\n");
		return 1;
	}
	const std::string vboard = board_testing::BesideThisProgram(VBOARD_RELATIVE_EXE);
	const auto write = [](BRT_HANDLE handle) { return [handle] { return ATF_LCDWriteData(handle, 'A'); }; };
	Row answering{"a board that answers", BRT_SUCCESS, 0, 1e9, {}};
	Row killed{"first call, board killed", BRT_ERROR_NO_DEVICE, 0, faults_bench::kKilledBoardNoticedWithin, {}};
	Row deadAfterKill{"next call, dead handle", BRT_ERROR_DEAD, 0, 0.1, {}};
	Row stopped{"first call, board stopped", BRT_ERROR_TIMEOUT, 0.9, 2.5, {}};
	Row deadAfterStop{"next call, dead handle (stopped)", BRT_ERROR_DEAD, 0, 0.1, {}};
	Row impostor{"BRT_Open, only an impostor serving", 0, 0, 0.5, {}};
	Row crowd{"80 BRT_Open at once, board stopped", 0, 0, faults_bench::kManyOpensEndWithin, {}};
	bool impostorRow = false;

	for (int round = 0; round < rounds; ++round) {
		{
			// A set of its own each time: a killed board leaves its socket behind.
			const board_testing::BoardSet set;
			board_testing::BoardProcess board(vboard, set.Name(), 0);
			const BRT_HANDLE handle = board.Ready() ? OpenReady() : 0;
			if (handle == 0) {
				std::fprintf(stderr, "board_faults_bench: no board to open\n");
				return 1;
			}
			Time(answering, write(handle));
			board.Kill();
			Time(killed, write(handle));
			Time(deadAfterKill, write(handle));
			BRT_Close(handle);
		}
		{
			// A set of its own each time: a killed board leaves its socket behind.
			const board_testing::BoardSet set;
			board_testing::BoardProcess board(vboard, set.Name(), 0);
			const BRT_HANDLE handle = board.Ready() ? OpenReady() : 0;
			if (handle == 0) {
				std::fprintf(stderr, "board_faults_bench: no board to open\n");
				return 1;
			}
			board.Suspend();
			Time(stopped, write(handle));
			Time(deadAfterStop, write(handle));
			board.Resume();
			BRT_Close(handle);
			board.Suspend();
			Time(crowd, [] {
				std::atomic<int> opened{0};
				std::vector<std::thread> hosts;
				for (int i = 0; i < 80; ++i)
					hosts.emplace_back([&] {
						if (const BRT_HANDLE other = BRT_Open(0)) {
							++opened;
							BRT_Close(other);
						}
					});
				for (std::thread &host : hosts)
					host.join();
				return static_cast<int32_t>(opened);
			});
			board.Resume();
			const std::string address = board.Address();
			board.Kill();
			if (const auto seconds = faults_bench::OpenWithOnlyAnImpostor(address)) {
				impostorRow = true;
				impostor.seconds.push_back(*seconds < 0 ? 0 : *seconds);
				impostor.wrongResults += *seconds < 0;
			}
		}
	}

	std::printf("the stand-in's calls under board faults, %d rounds (ms; shares of the %.0f ms transfer timeout and "
	            "of the answered call)\n",
	            rounds, kTransferTimeout * 1000);
	std::printf("%-36s %6s %9s %9s %9s %11s  %s\n", "case", "wrong", "median", "worst", "worst/tt", "median/ans", "target");
	bool met = true;
	const double base = Median(answering.seconds);
	for (Row *row : {&answering, &killed, &deadAfterKill, &stopped, &deadAfterStop, &crowd, &impostor}) {
		if (row == &impostor && !impostorRow)
			continue;
		const double worst = Worst(row->seconds) / kTransferTimeout;
		const double least = Median(row->seconds) / kTransferTimeout;
		const bool ok = row->wrongResults == 0 && worst <= row->most && least >= row->least;
		met = met && ok;
		std::printf("%-36s %6d %9.1f %9.1f %9.3f %11.1f  %s\n", row->name, row->wrongResults, Median(row->seconds) * 1000,
		            Worst(row->seconds) * 1000, worst, base > 0 ? Median(row->seconds) / base : 0.0, ok ? "met" : "MISSED");
	}
	std::printf("\ntargets: %s\n", met ? "met" : "MISSED");
	return 0;
}
