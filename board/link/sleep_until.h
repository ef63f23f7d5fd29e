// The platform's sleep until an instant of the steady clock, as exact as the
// platform makes it; precise_wait.cpp spins the rest.
#pragma once

#include <chrono>

namespace board_os {

void SleepUntil(std::chrono::steady_clock::time_point when);

} // namespace board_os
