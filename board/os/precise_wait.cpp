#include "precise_wait.h"

#include <cerrno>
#include <ctime>

namespace board_os {
namespace {

using Clock = std::chrono::steady_clock;

// The steady clock is CLOCK_MONOTONIC, so its time points are instants of
// that clock.
timespec MonotonicInstant(Clock::time_point when)
{
	const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
	return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

void SleepUntil(Clock::time_point when)
{
	const timespec instant = MonotonicInstant(when);
	while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &instant, nullptr) == EINTR) {
	}
}

inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
	__builtin_ia32_pause();
#elif defined(__aarch64__)
	asm volatile("yield");
#endif
}

} // namespace

void WaitUntil(Clock::time_point deadline)
{
	if (Clock::now() >= deadline)
		return;
	if (deadline - Clock::now() > kSpinMargin)
		SleepUntil(deadline - kSpinMargin);
	while (Clock::now() < deadline)
		CpuRelax();
}

} // namespace board_os
