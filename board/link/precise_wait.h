// Waits that end on time. A plain sleep wakes tens of microseconds late on
// a busy machine, as much as a display instruction takes; these waits sleep
// until shortly before the deadline and spin the rest.
#pragma once

#include <chrono>

namespace board_os {

// How long before a deadline sleeping stops and spinning takes over, within
// these bounds, so spinning costs little. A short wait, where a wake-up a
// few microseconds late is a large part of it, keeps a little more than how
// late this thread's recent sleeps have woken at worst, so its sleep rarely
// overshoots; a wait of kLongWait or more, where the same lateness is a
// fraction of a percent of it, keeps how late they woke typically (plus
// their usual spread): spinning to cover the rarer late wake-ups would
// cost a CPU more than it gains.
inline constexpr std::chrono::microseconds kMinSpin{20};
inline constexpr std::chrono::microseconds kMaxSpin{150};
inline constexpr std::chrono::microseconds kLongWait{500};

// Returns at `deadline` or just after it; at once when it has passed.
// Spins at most kMaxSpin of it.
void WaitUntil(std::chrono::steady_clock::time_point deadline);

} // namespace board_os
