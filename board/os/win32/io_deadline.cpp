#include "io_deadline.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <mutex>

namespace board_os {
namespace {

using Clock = std::chrono::steady_clock;

// How often the watchdog looks: deadlines end up to this much late.
constexpr DWORD kTickMs = 20;
// The watchdog ends after this many quiet ticks; the next call starts it again.
constexpr int kQuietTicks = 100;
constexpr std::size_t kSlots = 64;

struct Watched {
	HANDLE thread = nullptr; // a real handle of the watched thread
	Clock::time_point deadline;
	bool expired = false;
};

std::mutex g_mutex;
std::array<Watched, kSlots> g_slots;
std::array<bool, kSlots> g_used{};
bool g_running = false;

// The calling thread's own handle (the pseudo handle means the caller
// wherever it is used), opened once per thread and closed when it ends.
struct OwnThread {
	HANDLE handle = ::OpenThread(THREAD_TERMINATE, FALSE, ::GetCurrentThreadId());
	~OwnThread()
	{
		if (handle)
			::CloseHandle(handle);
	}
};

HANDLE ThisThread()
{
	thread_local OwnThread own;
	return own.handle;
}

// Cancels what is overdue; false once nothing has been watched for a while.
bool Patrol(int &quiet)
{
	std::lock_guard lock(g_mutex);
	bool any = false;
	const auto now = Clock::now();
	for (std::size_t i = 0; i < kSlots; ++i) {
		if (!g_used[i])
			continue;
		any = true;
		Watched &w = g_slots[i];
		// Once due, cancelled at every tick until the call is over: a cancel
		// that comes before the call has blocked is lost.
		if (w.expired || now >= w.deadline) {
			w.expired = true;
			::CancelSynchronousIo(w.thread);
		}
	}
	quiet = any ? 0 : quiet + 1;
	if (quiet < kQuietTicks)
		return true;
	g_running = false;
	return false;
}

// The watchdog holds a reference to this DLL (or program) while it runs, so
// the code it runs cannot be unloaded under it.
DWORD WINAPI Watchdog(void *)
{
	int quiet = 0;
	while (Patrol(quiet))
		::Sleep(kTickMs);
	HMODULE self = nullptr;
	::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
	                     reinterpret_cast<LPCWSTR>(&Watchdog), &self);
	::FreeLibraryAndExitThread(self, 0);
}

// Under g_mutex.
void EnsureWatchdog()
{
	if (g_running)
		return;
	HMODULE self = nullptr;
	if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&Watchdog), &self))
		return;
	HANDLE thread = ::CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);
	if (!thread) {
		::FreeLibrary(self);
		return;
	}
	::CloseHandle(thread);
	g_running = true;
}

} // namespace

BlockingIoDeadline::BlockingIoDeadline(Clock::time_point deadline) : slot_(-1)
{
	HANDLE thread = ThisThread();
	std::lock_guard lock(g_mutex);
	EnsureWatchdog();
	for (std::size_t i = 0; i < kSlots; ++i) {
		if (!g_used[i]) {
			g_used[i] = true;
			g_slots[i] = {thread, deadline, false};
			slot_ = static_cast<int>(i);
			return;
		}
	}
}

BlockingIoDeadline::~BlockingIoDeadline()
{
	if (slot_ < 0)
		return;
	std::lock_guard lock(g_mutex);
	g_used[static_cast<std::size_t>(slot_)] = false;
}

bool BlockingIoDeadline::Expired() const
{
	if (slot_ < 0)
		return false;
	std::lock_guard lock(g_mutex);
	return g_slots[static_cast<std::size_t>(slot_)].expired;
}

} // namespace board_os
