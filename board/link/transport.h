// The transport of the board link, the same on every platform: a host's
// connection to a board, byte streams both ways, same-user peers only, and
// I/O bounded by a deadline. POSIX (posix/unix_socket.cpp): a local stream
// socket in the socket directory; Windows (win32/named_pipe.cpp): a named
// pipe. Each platform's header there adds what only its board's serving end
// needs.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace board_os {

using Deadline = std::chrono::steady_clock::time_point;

enum class IoStatus { Ok, Timeout, Closed, Error };

// What the platform names an open end by: a descriptor on POSIX, a kernel
// handle on Windows.
#if defined(_WIN32)
using NativeHandle = void *;
inline constexpr NativeHandle kNoHandle = nullptr;
#else
using NativeHandle = int;
inline constexpr NativeHandle kNoHandle = -1;
#endif

// Owns one end of a connection; each platform's connection.cpp takes and
// closes its handles.
class Connection {
public:
	Connection() = default;
	explicit Connection(NativeHandle handle); // takes it; a failed call's result gives an invalid one
	~Connection() { Reset(); }
	Connection(Connection &&other) noexcept : handle_(other.Release()) {}
	Connection &operator=(Connection &&other) noexcept
	{
		if (this != &other) {
			Reset();
			handle_ = other.Release();
		}
		return *this;
	}
	Connection(const Connection &) = delete;
	Connection &operator=(const Connection &) = delete;

	NativeHandle Get() const { return handle_; }
	bool Valid() const { return handle_ != kNoHandle; }
	NativeHandle Release()
	{
		const NativeHandle handle = handle_;
		handle_ = kNoHandle;
		return handle;
	}
	void Reset(); // closes it

private:
	NativeHandle handle_ = kNoHandle;
};

// How long the first form of ConnectLocal waits for room at a board.
inline constexpr std::chrono::milliseconds kConnectRoomWait{1000};

// Connects to the board at `path` (BoardSocketPath, socket_dir.h). Invalid
// at once when no board is there; invalid at `giveUp` when the board has
// had no room for another connection until then (on POSIX its listen queue
// full, on Windows every instance of its pipe taken). The first form waits
// kConnectRoomWait for room. On POSIX, errno says why it failed
// (ENAMETOOLONG: no socket can have `path`).
Connection ConnectLocal(const std::string &path);
Connection ConnectLocal(const std::string &path, Deadline giveUp);

// Whether the process at the other end runs as this process's user.
bool PeerIsSameUser(const Connection &connection);

// Sends all `size` bytes or gives up at `deadline`.
IoStatus SendAll(const Connection &connection, const void *data, std::size_t size, Deadline deadline);

// How a receive waits for the bytes to come.
enum class ReceiveMode {
	Available, // waits until something arrives (or the deadline)
	Waiting,   // the same in the one system call that receives, where the platform has one (UseWaitingReceives)
	Spinning,  // looks again and again without sleeping until the deadline, giving up the CPU between looks; for a
	           // reply expected within microseconds, which waking from sleep would delay
};
// Whether this platform's Receive does `mode`. Windows has no Spinning:
// its receives are woken as fast as looking again would find the bytes.
bool SupportsReceiveMode(ReceiveMode mode);

// Every call with a deadline returns Timeout once it has passed, never
// before: a receive whose deadline had passed already takes what is there
// and returns Timeout at once when nothing is; else a call returns it as
// soon as the system wakes the call (on Windows a watchdog looks every
// 20 ms, io_deadline.cpp). Closed: the peer closed its end (what it sent
// before is received first); Error: anything else, a handle that is no
// connection included.

// Sends all `size` bytes or gives up at `deadline`.
IoStatus SendAll(const Connection &connection, const void *data, std::size_t size, Deadline deadline);

// Receives what is there once something has arrived, up to `size` bytes;
// `received` gets the count. A mode this platform does not do
// (SupportsReceiveMode) is refused: Error, nothing read.
IoStatus Receive(const Connection &connection, void *data, std::size_t size, Deadline deadline, std::size_t &received,
                 ReceiveMode mode = ReceiveMode::Available);
// Receives exactly `size` bytes or gives up at `deadline`.
IoStatus ReceiveExact(const Connection &connection, void *data, std::size_t size, Deadline deadline);

// Sets up ReceiveMode::Waiting on `connection`; false when that cannot be
// had (receives Available then). `limit` bounds how long the system's
// receive may wait where the platform takes one (POSIX); each Waiting
// receive still ends at its own deadline.
bool UseWaitingReceives(const Connection &connection, std::chrono::milliseconds limit);

} // namespace board_os
