#include "precise_wait.h"

#include <algorithm>

#include "sleep_until.h"

namespace board_os {
namespace {

using Clock = std::chrono::steady_clock;
using Nanoseconds = std::chrono::nanoseconds;

inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
	__builtin_ia32_pause();
#elif defined(__aarch64__)
	asm volatile("yield");
#endif
}

// How late this thread's sleeps wake: follows a later wake-up at once and
// an earlier one slowly, so one lucky wake-up does not shrink the margin.
class WakeLatency {
public:
	void Saw(Nanoseconds late) { estimate_ = late > estimate_ ? late : estimate_ - (estimate_ - late) / 8; }
	Nanoseconds Margin() const { return std::clamp<Nanoseconds>(estimate_ + kMinSpin, kMinSpin, kMaxSpin); }

private:
	Nanoseconds estimate_ = std::chrono::microseconds(40);
};

thread_local WakeLatency t_latency;

} // namespace

void WaitUntil(Clock::time_point deadline)
{
	const Nanoseconds margin = t_latency.Margin();
	if (deadline - Clock::now() > margin) {
		const Clock::time_point wake = deadline - margin;
		SleepUntil(wake);
		t_latency.Saw(Clock::now() - wake);
	}
	while (Clock::now() < deadline)
		CpuRelax();
}

} // namespace board_os
