// board_holder: holds board N as Orbelin would for a while and reports the
// round trips of its calls, for fault tests and benchmarks.
//   board_holder SECONDS [BOARD]
// Prints "calls=N failed=F median_us=M p99_us=P worst_us=W"; exits 0 when
// every call succeeded, 1 when one failed, 3 when the board could not be
// opened and made ready. Run where the module search finds Quasel.atf.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "holder.h"

int main(int argc, char **argv)
{
	if (argc < 2 || argc > 3) {
		std::fprintf(stderr, "usage: board_holder SECONDS [BOARD]\n");
		return 64;
	}
	const auto duration = std::chrono::milliseconds(static_cast<long>(std::atof(argv[1]) * 1000));
	const auto board = static_cast<uint32_t>(argc == 3 ? std::atol(argv[2]) : 0);
	std::string why;
	const BRT_HANDLE handle = board_testing::OpenAndAttach(board, why);
	if (handle == 0) {
		std::printf("open failed: %s\n", why.c_str());
		return 3;
	}
	const board_testing::RoundTrips trips = board_testing::MeasureRoundTrips(handle, duration, std::chrono::microseconds(2000));
	BRT_Close(handle);
	std::printf("%s\n", board_testing::Describe(trips).c_str());
	return trips.failed == 0 ? 0 : 1;
}
