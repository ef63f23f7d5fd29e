#include "link/precise_wait.h"

#include <algorithm>

#include "link/sleep_until.h"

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

// How late this thread's sleeps wake. `worst` follows a later wake-up at
// once and an earlier one slowly, so one lucky wake-up does not shrink the
// margin; `typical` is their running mean and `spread` how far they
// typically are from it, each wake-up counted at most kMaxSpin late, so
// that a sleep the scheduler held up for milliseconds does not set the
// margin of the waits after it. A long wait keeps the mean and the spread:
// most of its wake-ups then end in the spin.
class WakeLatency {
public:
	void Saw(Nanoseconds late)
	{
		worst_ = late > worst_ ? late : worst_ - (worst_ - late) / 8;
		const Nanoseconds counted = std::min<Nanoseconds>(late, kMaxSpin);
		spread_ += ((counted > typical_ ? counted - typical_ : typical_ - counted) - spread_) / 8;
		typical_ += (counted - typical_) / 8;
	}
	Nanoseconds Margin(Nanoseconds length) const
	{
		if (length >= kLongWait)
			return std::clamp<Nanoseconds>(typical_ + spread_, Nanoseconds::zero(), kMaxSpin);
		return std::clamp<Nanoseconds>(worst_ + kMinSpin, kMinSpin, kMaxSpin);
	}

private:
	Nanoseconds worst_ = std::chrono::microseconds(40);
	Nanoseconds typical_ = std::chrono::microseconds(40);
	Nanoseconds spread_ = std::chrono::microseconds(10);
};

thread_local WakeLatency t_latency;

} // namespace

void WaitUntil(Clock::time_point deadline)
{
	const Nanoseconds length = deadline - Clock::now();
	const Nanoseconds margin = t_latency.Margin(length);
	if (length > margin) {
		const Clock::time_point wake = deadline - margin;
		SleepUntil(wake);
		t_latency.Saw(Clock::now() - wake);
	}
	while (Clock::now() < deadline)
		CpuRelax();
}

} // namespace board_os
