// Local stream sockets for the board link: close-on-exec descriptors,
// no SIGPIPE, same-user peers only, and I/O bounded by a deadline.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace board_os {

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

using Deadline = std::chrono::steady_clock::time_point;

enum class IoStatus { Ok, Timeout, Closed, Error };

// Connects to the socket at `path` (non-blocking descriptor). Invalid Fd
// when nobody listens there.
Fd ConnectLocal(const std::string &path);

// Listens at `path`, removing a stale socket left by a board that died.
// Invalid Fd, with `error` set, when another board is listening there or
// the socket cannot be made.
Fd ListenLocal(const std::string &path, std::string &error);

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

// One non-blocking receive: bytes read, 0 at end of stream, -1 when nothing
// is there yet, -2 on an error.
long ReceiveSome(const Fd &fd, void *data, std::size_t size);
// One non-blocking send: bytes taken (at least 1), -1 when the socket's
// buffer is full, -2 when the connection is gone or failed.
long SendSome(const Fd &fd, const void *data, std::size_t size);

} // namespace board_os
