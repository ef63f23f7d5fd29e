#include "io_deadline.h"

#include <windows.h>

#include <mutex>

namespace board_os {
namespace {

using Clock = std::chrono::steady_clock;

// How often the watchdog looks: deadlines end up to this much late.
constexpr DWORD kTickMs = 20;
// The watchdog ends after this many quiet ticks; the next call starts it again.
constexpr int kQuietTicks = 100;

std::mutex g_mutex;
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

} // namespace

// The watched calls, under g_mutex.
struct WatchList {
	static inline BlockingIoDeadline *first = nullptr;

	static void Add(BlockingIoDeadline *call)
	{
		call->next_ = first;
		if (first)
			first->previous_ = call;
		first = call;
	}

	static void Remove(BlockingIoDeadline *call)
	{
		if (call->previous_)
			call->previous_->next_ = call->next_;
		else
			first = call->next_;
		if (call->next_)
			call->next_->previous_ = call->previous_;
	}

	// Cancels what is overdue; whether anything is watched.
	static bool Patrol(Clock::time_point now)
	{
		for (BlockingIoDeadline *call = first; call; call = call->next_) {
			// Once due, cancelled at every tick until the call is over: a
			// cancel that comes before the call has blocked is lost.
			if (call->expired_ || now >= call->deadline_) {
				call->expired_ = true;
				::CancelSynchronousIo(call->thread_);
			}
		}
		return first != nullptr;
	}
};

namespace {

// Cancels what is overdue; false once nothing has been watched for a while.
bool Patrol(int &quiet)
{
	std::lock_guard lock(g_mutex);
	quiet = WatchList::Patrol(Clock::now()) ? 0 : quiet + 1;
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

BlockingIoDeadline::BlockingIoDeadline(Clock::time_point deadline) : thread_(ThisThread()), deadline_(deadline)
{
	std::lock_guard lock(g_mutex);
	EnsureWatchdog();
	WatchList::Add(this);
}

BlockingIoDeadline::~BlockingIoDeadline()
{
	std::lock_guard lock(g_mutex);
	WatchList::Remove(this);
}

bool BlockingIoDeadline::Expired() const
{
	std::lock_guard lock(g_mutex);
	return expired_;
}

} // namespace board_os
