// Waits that end on time. A plain sleep wakes tens of microseconds late on
// a busy machine, as much as a display instruction takes; these waits sleep
// until shortly before the deadline and spin the rest.
#pragma once

#include <chrono>

namespace board_os {

// How long before a deadline sleeping stops and spinning takes over: a
// little more than how late this thread's recent sleeps have woken, so the
// sleep rarely overshoots, within these bounds, so spinning costs little.
inline constexpr std::chrono::microseconds kMinSpin{20};
inline constexpr std::chrono::microseconds kMaxSpin{150};

// Returns at `deadline` or just after it; at once when it has passed.
// Spins at most kMaxSpin of it.
void WaitUntil(std::chrono::steady_clock::time_point deadline);

} // namespace board_os
