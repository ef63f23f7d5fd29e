// Waits that end on time. A plain sleep wakes tens of microseconds late on
// a busy machine, as much as a display instruction takes; these waits sleep
// until shortly before the deadline and spin the rest.
#pragma once

#include <chrono>

namespace board_os {

// How long before a deadline sleeping stops and spinning takes over: a
// little more than a thread's usual wake-up latency, so the sleep rarely
// overshoots, and short enough that spinning costs little CPU.
inline constexpr std::chrono::microseconds kSpinMargin{60};

// Returns at `deadline` or just after it; at once when it has passed.
// Spins at most kSpinMargin of it.
void WaitUntil(std::chrono::steady_clock::time_point deadline);

} // namespace board_os
