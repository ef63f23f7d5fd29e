// Windows: another process may serve instances of the pipe under the
// board's name; a host skips them and finds no board.
#include <chrono>

#include "brantor.h"
#include "pipe_storm.h"
#include "platform_faults.h"

namespace faults_bench {

const double kKilledBoardNoticedWithin = 1.5;
const double kManyOpensEndWithin = 4.0;

void IgnoreBrokenPipes() {}

std::optional<double> OpenWithOnlyAnImpostor(const std::string &address)
{
	const board_testing::StormThreads impostor(board_testing::Impostor, 1, address);
	const auto start = std::chrono::steady_clock::now();
	const BRT_HANDLE handle = BRT_Open(0);
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	if (handle != 0) {
		BRT_Close(handle);
		return -1.0; // an impostor was taken for the board
	}
	return seconds;
}

} // namespace faults_bench
