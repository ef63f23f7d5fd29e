#include "sleep_until.h"

#include <cerrno>
#include <ctime>

namespace board_os {

// The steady clock is CLOCK_MONOTONIC, so its time points are instants of
// that clock.
void SleepUntil(std::chrono::steady_clock::time_point when)
{
	const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
	const timespec instant{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
	while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &instant, nullptr) == EINTR) {
	}
}

} // namespace board_os
