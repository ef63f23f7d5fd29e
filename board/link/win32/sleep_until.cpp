#include "link/sleep_until.h"

#include <windows.h>

namespace board_os {
namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// A waitable timer for one sleep, high-resolution where the system has them
// (a plain timer ends on the system's timer tick). Made afresh each time:
// the board library's sleeps run on its callers' threads, and a timer kept
// per thread would outlive a library that is unloaded before its threads end.
class SleepTimer {
public:
	SleepTimer() : handle_(::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS))
	{
		if (!handle_)
			handle_ = ::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
	}
	~SleepTimer()
	{
		if (handle_)
			::CloseHandle(handle_);
	}
	SleepTimer(const SleepTimer &) = delete;
	SleepTimer &operator=(const SleepTimer &) = delete;

	HANDLE Get() const { return handle_; }

private:
	HANDLE handle_;
};

// Wine serves timer objects from its server process, whose waits end on
// whole milliseconds (a wait of 0.8 ms there ends about 0.4-1.2 ms late),
// while its NtDelayExecution sleeps within the calling process to the
// microsecond. On Windows itself that call ends on the system's timer tick,
// so there the high-resolution timer is the precise sleep.
using DelayExecution = LONG(NTAPI *)(BOOLEAN alertable, PLARGE_INTEGER interval);

DelayExecution FineDelay()
{
	static const DelayExecution delay = []() -> DelayExecution {
		const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
		if (!ntdll || !::GetProcAddress(ntdll, "wine_get_version"))
			return nullptr;
		return reinterpret_cast<DelayExecution>(reinterpret_cast<void (*)()>(::GetProcAddress(ntdll, "NtDelayExecution")));
	}();
	return delay;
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
	if (const DelayExecution delay = FineDelay()) {
		delay(FALSE, &due);
		return;
	}
	const SleepTimer sleepTimer;
	const HANDLE timer = sleepTimer.Get();
	if (timer && ::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
		::WaitForSingleObject(timer, INFINITE);
	else
		::Sleep(static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
}

} // namespace board_os
