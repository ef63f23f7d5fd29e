#include "named_pipe.h"

#include <windows.h>

#include "io_deadline.h"
#include "kernel_handle.h"
#include "user_identity.h"
#include "utf8.h"

namespace board_os {
namespace {

IoStatus StatusOf(DWORD error)
{
	switch (error) {
	case ERROR_BROKEN_PIPE:
	case ERROR_NO_DATA:
	case ERROR_PIPE_NOT_CONNECTED:
	case ERROR_NETNAME_DELETED: return IoStatus::Closed;
	default: return IoStatus::Error;
	}
}

// One blocking read or write of up to `size` bytes, cancelled at
// `deadline`; `done` gets the bytes moved.
IoStatus Transfer(const Connection &pipe, bool write, void *data, std::size_t size, Deadline deadline, DWORD &done)
{
	done = 0;
	if (std::chrono::steady_clock::now() >= deadline)
		return IoStatus::Timeout;
	const BlockingIoDeadline watch(deadline);
	const DWORD chunk = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
	const BOOL ok =
	    write ? ::WriteFile(pipe.Get(), data, chunk, &done, nullptr) : ::ReadFile(pipe.Get(), data, chunk, &done, nullptr);
	if (ok)
		return IoStatus::Ok;
	const DWORD error = ::GetLastError();
	return error == ERROR_OPERATION_ABORTED && watch.Expired() ? IoStatus::Timeout : StatusOf(error);
}

// Once the deadline has passed: what is there already, without waiting.
IoStatus ReceiveWhatIsThere(const Connection &pipe, void *data, std::size_t size, std::size_t &received)
{
	DWORD there = 0;
	if (!::PeekNamedPipe(pipe.Get(), nullptr, 0, nullptr, &there, nullptr))
		return StatusOf(::GetLastError());
	if (there == 0 || size == 0)
		return IoStatus::Timeout;
	DWORD done = 0;
	if (!::ReadFile(pipe.Get(), data, size < there ? static_cast<DWORD>(size) : there, &done, nullptr))
		return StatusOf(::GetLastError());
	received = done;
	return IoStatus::Ok;
}

} // namespace

std::wstring AdmissionPipeName(const std::wstring &pipeName, uint64_t key)
{
	wchar_t hex[17];
	for (int i = 0; i < 16; ++i)
		hex[i] = L"0123456789abcdef"[(key >> (60 - 4 * i)) & 0xF];
	hex[16] = L'\0';
	return pipeName + L"-host-" + hex;
}

namespace {

bool ServedBy(HANDLE pipe, DWORD owner)
{
	ULONG pid = 0;
	return ::GetNamedPipeServerProcessId(pipe, &pid) && pid == owner;
}

enum class Attempt { Connected, Busy, Absent };

// One try at an instance of pipe `name` served by process `owner`.
Attempt TryInstance(const std::wstring &name, DWORD owner, Connection &connected)
{
	// Identification level only: the board may learn who connects but
	// cannot act as this user.
	HANDLE pipe = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
	                            SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
	if (pipe == INVALID_HANDLE_VALUE)
		return ::GetLastError() == ERROR_PIPE_BUSY ? Attempt::Busy : Attempt::Absent;
	Connection end(pipe);
	if (!ServedBy(pipe, owner))
		return Attempt::Busy; // another process's instance under the name: closed, and the next one tried
	connected = std::move(end);
	return Attempt::Connected;
}

} // namespace

Connection ConnectLocal(const std::string &path)
{
	return ConnectLocal(path, std::chrono::steady_clock::now() + kConnectRoomWait);
}

Connection ConnectLocal(const std::string &path, Deadline giveUp)
{
	const std::wstring name = Widen(path);
	if (name.empty())
		return {};
	// Only the instances of the process the record names, and only when that
	// is a running board of this user.
	const OwnerRecord owner = ReadOwnerRecord(name);
	if (!IsRunningBoard(owner.processId))
		return {};
	const std::wstring admission = owner.admissionKey ? AdmissionPipeName(name, owner.admissionKey) : std::wstring();
	for (;;) {
		Connection end;
		const Attempt attempt = TryInstance(name, owner.processId, end);
		if (attempt == Attempt::Connected)
			return end;
		if (attempt == Attempt::Absent)
			return {};
		if (!admission.empty() && TryInstance(admission, owner.processId, end) == Attempt::Connected)
			return end;
		if (std::chrono::steady_clock::now() >= giveUp)
			return {};
		// Every instance is taken: tried again at once, giving up the CPU in
		// between. (Waiting for the pipe to be free, whose wake-up comes
		// late, would leave each freed instance to a client trying in a loop.)
		::SwitchToThread();
	}
}

bool PeerIsSameUser(const Connection &pipe)
{
	ULONG pid = 0;
	return ::GetNamedPipeServerProcessId(pipe.Get(), &pid) && ProcessRunsAsCurrentUser(pid);
}

bool ClientIsSameUser(const Connection &pipe)
{
	ULONG pid = 0;
	return ::GetNamedPipeClientProcessId(pipe.Get(), &pid) && ProcessRunsAsCurrentUser(pid);
}

IoStatus SendAll(const Connection &pipe, const void *data, std::size_t size, Deadline deadline)
{
	auto *p = static_cast<char *>(const_cast<void *>(data));
	while (size > 0) {
		DWORD done = 0;
		if (const IoStatus status = Transfer(pipe, true, p, size, deadline, done); status != IoStatus::Ok)
			return status;
		if (done == 0 && std::chrono::steady_clock::now() >= deadline)
			return IoStatus::Timeout;
		p += done;
		size -= done;
	}
	return IoStatus::Ok;
}

IoStatus ReceiveExact(const Connection &pipe, void *data, std::size_t size, Deadline deadline)
{
	auto *p = static_cast<char *>(data);
	while (size > 0) {
		std::size_t received = 0;
		if (const IoStatus status = Receive(pipe, p, size, deadline, received); status != IoStatus::Ok)
			return status;
		p += received;
		size -= received;
	}
	return IoStatus::Ok;
}

// A receive is one blocking read, whose completion wakes the thread about as
// fast as looking again would: no looking without sleeping, and every
// receive already waits in the one call that receives.
bool SupportsReceiveMode(ReceiveMode mode) { return mode != ReceiveMode::Spinning; }

IoStatus Receive(const Connection &pipe, void *data, std::size_t size, Deadline deadline, std::size_t &received, ReceiveMode mode)
{
	if (!SupportsReceiveMode(mode))
		return IoStatus::Error;
	if (std::chrono::steady_clock::now() >= deadline)
		return ReceiveWhatIsThere(pipe, data, size, received);
	for (;;) {
		DWORD done = 0;
		if (const IoStatus status = Transfer(pipe, false, data, size, deadline, done); status != IoStatus::Ok)
			return status;
		if (done > 0) {
			received = done;
			return IoStatus::Ok;
		}
		if (std::chrono::steady_clock::now() >= deadline)
			return IoStatus::Timeout;
	}
}

bool UseWaitingReceives(const Connection &, std::chrono::milliseconds) { return true; }

} // namespace board_os
