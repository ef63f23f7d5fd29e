// Named pipes for the board link on Windows: one pipe name per board, byte
// streams, handles not inherited by child processes, same-user peers only,
// and I/O bounded by a deadline (blocking calls that a watchdog cancels
// when they are due, io_deadline.h).
//
// The functions carry the names of their Unix socket counterparts so that
// the stand-in library and `vboard show` are the same code on both.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "kernel_handle.h"

namespace board_os {

// One pipe end. The functions below that move bytes take a host's end
// (from ConnectLocal, synchronous); the board's ends are overlapped and
// served by its own loop.
class PipeEnd {
public:
	PipeEnd() = default;
	explicit PipeEnd(KernelHandle pipe) : pipe_(std::move(pipe)) {}

	void *Get() const { return pipe_.Get(); }
	bool Valid() const { return pipe_.Valid(); }
	void Reset() { pipe_.Reset(); }

private:
	KernelHandle pipe_;
};

// The link code names the connection type as on Unix.
using Fd = PipeEnd;

using Deadline = std::chrono::steady_clock::time_point;

enum class IoStatus { Ok, Timeout, Closed, Error };

// Connects to the pipe named `path` (UTF-8), to an instance served by the
// board that owns the name (OwnerRecordName): an instance another process
// serves under the name is closed and the next one tried. While every
// instance under the name is taken, the board's admission pipe
// (AdmissionPipeName) is tried in turn. Invalid when no board owns the
// name, or none of its instances came free by `giveUp` (the first form:
// about a second from now).
PipeEnd ConnectLocal(const std::string &path);
PipeEnd ConnectLocal(const std::string &path, Deadline giveUp);

// The name of the record in which the board serving pipe `pipeName` keeps
// its process id: a named object in this session, under the same user-only
// security as the pipe, whose existence also claims the name.
std::wstring OwnerRecordName(const std::wstring &pipeName);

// What the owner record holds.
struct OwnerRecord {
	uint32_t processId = 0;
	uint32_t unused = 0;
	uint64_t admissionKey = 0; // names the admission pipe; 0: none
};

// The second pipe of the board owning `pipeName`, under the same security,
// named by a key found only in its owner record: programs that connect in a
// loop to the board's name cannot take its instances, so that a host finds
// one free there.
std::wstring AdmissionPipeName(const std::wstring &pipeName, uint64_t key);

// Whether the process serving the pipe runs as this process's user.
bool PeerIsSameUser(const PipeEnd &pipe);
// On the serving side: whether the connected client runs as this user.
bool ClientIsSameUser(const PipeEnd &pipe);

// Sends all `size` bytes or gives up at `deadline`.
IoStatus SendAll(const PipeEnd &pipe, const void *data, std::size_t size, Deadline deadline);
// Waits until something arrives (or `deadline`), then receives what is
// there, up to `size` bytes; `received` gets the count.
IoStatus ReceiveAvailable(const PipeEnd &pipe, void *data, std::size_t size, Deadline deadline, std::size_t &received);
// Receives exactly `size` bytes or gives up at `deadline`.
IoStatus ReceiveExact(const PipeEnd &pipe, void *data, std::size_t size, Deadline deadline);

// Receives here are overlapped reads, whose completion wakes the thread
// about as fast as looking again would: no looking without sleeping.
inline IoStatus ReceiveWithoutSleeping(const PipeEnd &, void *, std::size_t, Deadline, std::size_t &)
{
	return IoStatus::Timeout;
}

// A receive here already waits in the one call that receives: nothing to
// set up, and ReceiveWaiting is ReceiveAvailable.
inline bool UseWaitingReceives(const PipeEnd &, std::chrono::milliseconds) { return true; }
inline IoStatus ReceiveWaiting(const PipeEnd &pipe, void *data, std::size_t size, Deadline deadline, std::size_t &received)
{
	return ReceiveAvailable(pipe, data, size, deadline, received);
}

} // namespace board_os
