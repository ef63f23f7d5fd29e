// Local stream sockets for the board link: close-on-exec descriptors,
// no SIGPIPE, same-user peers only, and I/O bounded by a deadline.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace board_os {

using Deadline = std::chrono::steady_clock::time_point;

// Owns one descriptor.
class Fd {
public:
	Fd() = default;
	explicit Fd(int fd) : fd_(fd) {}
	~Fd() { Reset(); }
	Fd(Fd &&other) noexcept : fd_(other.Release()) {}
	Fd &operator=(Fd &&other) noexcept;
	Fd(const Fd &) = delete;
	Fd &operator=(const Fd &) = delete;

	int Get() const { return fd_; }
	bool Valid() const { return fd_ >= 0; }
	int Release();
	void Reset();

private:
	int fd_ = -1;
};

enum class IoStatus { Ok, Timeout, Closed, Error };

// Connects to the socket at `path` (non-blocking descriptor). Invalid Fd
// when nobody listens there or the connection is refused; `error` (may be
// null) gets the errno then. While the board's listen queue is full, waits
// for room until `roomBy` (the first form does not wait: EAGAIN).
Fd ConnectLocal(const std::string &path, int *error = nullptr);
Fd ConnectLocal(const std::string &path, Deadline roomBy, int *error = nullptr);

// Which file a socket path names, to tell one's own socket from another
// that later took its path.
struct SocketIdentity {
	uint64_t device = 0;
	uint64_t inode = 0;
};

// Listens at `path`, removing a stale socket there: only one that refuses
// connections (its board died) is stale. Invalid Fd, with `error` set, when
// another board is there (answering, or stopped, busy or with its queue
// full) or the socket cannot be made. `identity` gets the socket's file.
Fd ListenLocal(const std::string &path, std::string &error, SocketIdentity &identity);

// Removes the socket at `path` only while it is still the file `identity`
// names. Async-signal-safe.
void RemoveSocketIfOwn(const char *path, const SocketIdentity &identity);

// Accepts one connection (non-blocking descriptor); invalid Fd when none.
Fd AcceptLocal(const Fd &listener);

// Whether the process at the other end runs as this process's user.
bool PeerIsSameUser(const Fd &fd);

// Sends all `size` bytes or gives up at `deadline`.
IoStatus SendAll(const Fd &fd, const void *data, std::size_t size, Deadline deadline);
// Waits until something arrives (or `deadline`), then receives what is
// there, up to `size` bytes; `received` gets the count.
IoStatus ReceiveAvailable(const Fd &fd, void *data, std::size_t size, Deadline deadline, std::size_t &received);
// Receives exactly `size` bytes or gives up at `deadline`.
IoStatus ReceiveExact(const Fd &fd, void *data, std::size_t size, Deadline deadline);

// Makes receives on `fd` that do not ask for MSG_DONTWAIT block for at most
// `limit`, for ReceiveWaiting; the other calls here stay non-blocking.
bool UseWaitingReceives(const Fd &fd, std::chrono::milliseconds limit);
// ReceiveAvailable in one system call where it takes two (poll, receive):
// waits for something to arrive, up to the limit set by UseWaitingReceives,
// and takes what is there, up to `size` bytes. Interrupted by a signal, it
// goes on as ReceiveAvailable does, until `deadline`.
IoStatus ReceiveWaiting(const Fd &fd, void *data, std::size_t size, Deadline deadline, std::size_t &received);

// ReceiveAvailable without sleeping: looks again and again, giving up the
// CPU between looks, until `until`; Timeout when nothing came by then. For
// a reply expected within microseconds, which waking from sleep would delay.
IoStatus ReceiveWithoutSleeping(const Fd &fd, void *data, std::size_t size, Deadline until, std::size_t &received);

// One non-blocking receive: bytes read, 0 at end of stream, -1 when nothing
// is there yet, -2 on an error.
long ReceiveSome(const Fd &fd, void *data, std::size_t size);
// One non-blocking send: bytes taken (at least 1), -1 when the socket's
// buffer is full, -2 when the connection is gone or failed.
long SendSome(const Fd &fd, const void *data, std::size_t size);

} // namespace board_os
