#include "os/sleep_until.h"

#include <windows.h>

namespace board_os {
namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// One waitable timer per thread, high-resolution where the system has them
// (a plain timer ends on the system's timer tick).
HANDLE ThreadTimer()
{
	thread_local HANDLE timer = [] {
		HANDLE t = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
		return t ? t : ::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
	}();
	return timer;
}

} // namespace

void SleepUntil(std::chrono::steady_clock::time_point when)
{
	const auto left = when - std::chrono::steady_clock::now();
	if (left <= std::chrono::steady_clock::duration::zero())
		return;
	// A relative due time, negative, in 100 ns units.
	LARGE_INTEGER due;
	due.QuadPart = -static_cast<LONGLONG>(std::chrono::duration_cast<std::chrono::nanoseconds>(left).count() / 100);
	const HANDLE timer = ThreadTimer();
	if (timer && ::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
		::WaitForSingleObject(timer, INFINITE);
	else
		::Sleep(static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
}

} // namespace board_os
