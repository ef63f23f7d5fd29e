// Local stream sockets on POSIX: the transport of transport.h (close-on-exec
// descriptors, no SIGPIPE, same-user peers only, I/O bounded by a deadline)
// and the board's serving end: its listening socket and non-blocking moves
// of what is there, for the board's event loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "link/transport.h"

namespace board_os {

// Owns one descriptor: the board's listening socket and its ends of the
// connections, and the other descriptors of vboard's event loop.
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

// On the serving side: whether the host at the other end of an accepted
// connection runs as this process's user.
bool PeerIsSameUser(const Fd &fd);

// One non-blocking receive: bytes read, 0 at end of stream, -1 when nothing
// is there yet, -2 on an error.
long ReceiveSome(const Fd &fd, void *data, std::size_t size);
// One non-blocking send: bytes taken (at least 1), -1 when the socket's
// buffer is full, -2 when the connection is gone or failed.
long SendSome(const Fd &fd, const void *data, std::size_t size);

} // namespace board_os
