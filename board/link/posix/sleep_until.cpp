#include "link/sleep_until.h"

#include <cerrno>
#include <ctime>
#include <sys/prctl.h>

namespace board_os {

// The steady clock is CLOCK_MONOTONIC, so its time points are instants of
// that clock. The sleep is made with the least timer slack, and the
// thread's own is put back afterwards (these sleeps also run on the board
// library's callers' threads): the usual 50 us would make every wake-up
// that late, to be made up by spinning.
void SleepUntil(std::chrono::steady_clock::time_point when)
{
	const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
	const timespec instant{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
	const int slack = ::prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL);
	if (slack > 1)
		::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
	while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &instant, nullptr) == EINTR) {
	}
	if (slack > 1)
		::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(slack), 0UL, 0UL, 0UL);
}

} // namespace board_os
