#include "pipe_storm.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <span>

#include "link/win32/kernel_handle.h"
#include "link/wire.h"
#include "link/win32/utf8.h"

namespace board_testing {
namespace {

using namespace std::chrono_literals;

HANDLE OpenPipe(const std::wstring &name)
{
	// Does not wait for a free instance: when none can be opened the result is
	// INVALID_HANDLE_VALUE, and the callers simply try again.
	return ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// A crowd's work: kCrowdPerThread connections, each made again soon after
// the board has closed it (while instances are free), sending `first` and
// then nothing.
void Crowd(const std::wstring &name, const std::atomic<bool> &stop, std::span<const uint8_t> first)
{
	std::vector<HANDLE> pipes(kCrowdPerThread, INVALID_HANDLE_VALUE);
	while (!stop) {
		bool busy = false; // every instance was taken: tried again in the next pass
		for (HANDLE &pipe : pipes) {
			if (stop)
				break;
			DWORD available = 0;
			if (pipe != INVALID_HANDLE_VALUE && ::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
				continue;
			if (pipe != INVALID_HANDLE_VALUE)
				::CloseHandle(pipe);
			pipe = busy ? INVALID_HANDLE_VALUE : OpenPipe(name);
			busy = pipe == INVALID_HANDLE_VALUE;
			DWORD written = 0;
			if (pipe != INVALID_HANDLE_VALUE && !first.empty())
				::WriteFile(pipe, first.data(), static_cast<DWORD>(first.size()), &written, nullptr);
		}
		// A pass over every connection is a trip into the system each (under
		// Wine, all to its one server): a crowd, not a storm of looks.
		::Sleep(5);
	}
	for (const HANDLE pipe : pipes)
		if (pipe != INVALID_HANDLE_VALUE)
			::CloseHandle(pipe);
}

// A whole request to open board 0.
const std::vector<uint8_t> &OpenRequest()
{
	static const std::vector<uint8_t> frame = [] {
		wire::Request open;
		open.op = wire::Op::Open;
		return wire::EncodeRequest(open);
	}();
	return frame;
}

} // namespace

void SilentCrowd(const std::wstring &name, const std::atomic<bool> &stop) { Crowd(name, stop, {}); }

void HalfSentCrowd(const std::wstring &name, const std::atomic<bool> &stop)
{
	Crowd(name, stop, std::span<const uint8_t>(OpenRequest()).first(6));
}

void SendAndDrop(const std::wstring &name, const std::atomic<bool> &stop)
{
	while (!stop) {
		const HANDLE pipe = OpenPipe(name);
		if (pipe == INVALID_HANDLE_VALUE)
			continue;
		DWORD written = 0;
		::WriteFile(pipe, OpenRequest().data(), static_cast<DWORD>(OpenRequest().size()), &written, nullptr);
		::CloseHandle(pipe);
	}
}

// Connects and drops again at once, as fast as it can.
void ConnectAndDrop(const std::wstring &name, const std::atomic<bool> &stop)
{
	while (!stop) {
		const HANDLE pipe = OpenPipe(name);
		if (pipe != INVALID_HANDLE_VALUE)
			::CloseHandle(pipe);
	}
}

// Keeps 16 silent connections, dropping the oldest and connecting again.
void Reconnect(const std::wstring &name, const std::atomic<bool> &stop)
{
	std::deque<HANDLE> pipes;
	while (!stop) {
		if (pipes.size() >= 16) {
			::CloseHandle(pipes.front());
			pipes.pop_front();
		}
		const HANDLE pipe = OpenPipe(name);
		if (pipe != INVALID_HANDLE_VALUE)
			pipes.push_back(pipe);
	}
	for (const HANDLE pipe : pipes)
		::CloseHandle(pipe);
}

// Serves 8 instances of its own under the name, dropping every client at once.
void Impostor(const std::wstring &name, const std::atomic<bool> &stop)
{
	struct Instance {
		board_os::KernelHandle pipe;
		board_os::KernelHandle event = board_os::NewEvent();
		OVERLAPPED overlapped{};
	};
	// Sized once and never grown, since a pending connect holds the address of its OVERLAPPED.
	std::vector<Instance> instances(8);
	auto offer = [&](Instance &instance) {
		instance.overlapped = OVERLAPPED{};
		instance.overlapped.hEvent = instance.event.Get();
		// A client that arrived before this call completes nothing later, so the event is set by
		// hand to wake the loop.
		if (!::ConnectNamedPipe(instance.pipe.Get(), &instance.overlapped) && ::GetLastError() == ERROR_PIPE_CONNECTED)
			::SetEvent(instance.event.Get());
	};
	std::vector<HANDLE> events;
	for (Instance &instance : instances) {
		instance.pipe = board_os::KernelHandle(::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
		                                                          PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 4096,
		                                                          4096, 0, nullptr));
		if (!instance.pipe.Valid())
			return;
		offer(instance);
		events.push_back(instance.event.Get());
	}
	while (!stop) {
		// The 10 ms limit lets the loop notice stop when no client comes. A timeout or failure
		// gives a value above the eight event indexes; otherwise the index picks the instance, as
		// both lists share one order.
		const DWORD woken = ::WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE, 10);
		if (woken >= WAIT_OBJECT_0 + events.size())
			continue;
		Instance &instance = instances[woken - WAIT_OBJECT_0];
		::ResetEvent(instance.event.Get());
		::DisconnectNamedPipe(instance.pipe.Get());
		offer(instance);
	}
	for (Instance &instance : instances) {
		::CancelIoEx(instance.pipe.Get(), &instance.overlapped);
		// Waits until the cancelled connect has really ended, because the system may write to the
		// OVERLAPPED until then.
		DWORD ignored = 0;
		::GetOverlappedResult(instance.pipe.Get(), &instance.overlapped, &ignored, TRUE);
	}
}

StormThreads::StormThreads(StormPeer peer, int threads, const std::string &pipeName) : name_(board_os::Widen(pipeName))
{
	for (int i = 0; i < threads; ++i)
		threads_.emplace_back(peer, std::cref(name_), std::cref(stop_));
	// Gives the threads time to get going before the caller starts its own work.
	std::this_thread::sleep_for(200ms);
}

StormThreads::~StormThreads()
{
	stop_ = true;
	for (std::thread &thread : threads_)
		thread.join();
}

} // namespace board_testing
