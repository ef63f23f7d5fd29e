#include "link/posix/unix_socket.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "link/socket_dir.h"
#include "link/yield_cpu.h"

namespace board_os {
namespace {

bool MakeAddress(const std::string &path, sockaddr_un &addr)
{
	std::memset(&addr, 0, sizeof addr);
	addr.sun_family = AF_UNIX;
	if (path.size() >= sizeof addr.sun_path)
		return false;
	std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
	return true;
}

int NewSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

int MillisecondsUntil(Deadline deadline)
{
	const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
	return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Waits until `fd` is ready for `events`; false on timeout or poll failure
// (poll would wait on no descriptor at all until the deadline).
bool WaitFor(int fd, short events, Deadline deadline, bool &timedOut)
{
	if (fd < 0)
		return false;
	for (;;) {
		pollfd p{fd, events, 0};
		const int n = ::poll(&p, 1, MillisecondsUntil(deadline));
		if (n > 0)
			return true;
		if (n == 0) {
			timedOut = true;
			return false;
		}
		if (errno != EINTR)
			return false;
	}
}

// A connect on a blocking socket waits in the kernel until the board's
// queue has room (the board accepting wakes it), at most until `roomBy`;
// the socket is non-blocking again afterwards.
bool ConnectWhenRoom(int fd, const sockaddr_un &addr, Deadline roomBy, int &why)
{
	const int flags = ::fcntl(fd, F_GETFL);
	if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
		why = errno;
		return false;
	}
	bool connected = false;
	for (;;) {
		const auto left = std::chrono::ceil<std::chrono::microseconds>(roomBy - std::chrono::steady_clock::now());
		if (left.count() <= 0)
			break;
		const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
		const timeval timeout{static_cast<time_t>(seconds.count()), static_cast<suseconds_t>((left - seconds).count())};
		if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0) {
			why = errno;
			break;
		}
		if (::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0) {
			connected = true;
			break;
		}
		why = errno;
		if (why != EINTR && why != EAGAIN)
			break;
	}
	const timeval none{};
	::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
	return ::fcntl(fd, F_SETFL, flags) == 0 && connected;
}

// The longest listen queue the system allows (what the kernel would cut a
// larger backlog down to), so that connect loops of other programs fill it
// as late as possible.
int LargestBacklog()
{
	int largest = SOMAXCONN;
	if (FILE *limit = std::fopen("/proc/sys/net/core/somaxconn", "re")) {
		int value = 0;
		if (std::fscanf(limit, "%d", &value) == 1 && value > 0)
			largest = value;
		std::fclose(limit);
	}
	return largest;
}

} // namespace

Fd &Fd::operator=(Fd &&other) noexcept
{
	if (this != &other) {
		Reset();
		fd_ = other.Release();
	}
	return *this;
}

int Fd::Release()
{
	const int fd = fd_;
	fd_ = -1;
	return fd;
}

void Fd::Reset()
{
	if (fd_ >= 0)
		::close(fd_);
	fd_ = -1;
}

namespace {

// A connection to the socket at `path`, waiting for room in the board's
// listen queue until `roomBy`; `why` gets the errno when it fails.
Connection Connect(const std::string &path, Deadline roomBy, int &why)
{
	sockaddr_un addr{};
	if (!MakeAddress(path, addr)) {
		why = ENAMETOOLONG;
		return {};
	}
	Connection connection(NewSocket());
	if (!connection.Valid()) {
		why = errno;
		return {};
	}
	// A local stream connect completes at once or fails: EAGAIN when the
	// board's queue is full (it is there but cannot take the connection now).
	if (::connect(connection.Get(), reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0)
		return connection;
	why = errno;
	if (why != EAGAIN || !ConnectWhenRoom(connection.Get(), addr, roomBy, why))
		return {};
	return connection;
}

} // namespace

Connection ConnectLocal(const std::string &path)
{
	return ConnectLocal(path, std::chrono::steady_clock::now() + kConnectRoomWait);
}

Connection ConnectLocal(const std::string &path, Deadline giveUp)
{
	int why = 0;
	Connection connection = Connect(path, giveUp, why);
	if (!connection.Valid())
		errno = why;
	return connection;
}

namespace {

SocketIdentity IdentityOf(const struct stat &st) { return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)}; }

bool SameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// What is at `path` before a board listens there: nothing (true), a stale
// socket, removed (true), or a reason not to take the path (false).
bool ClearStaleSocket(const std::string &path, std::string &error)
{
	struct stat st {};
	if (::lstat(path.c_str(), &st) != 0)
		return true;
	if (!S_ISSOCK(st.st_mode)) {
		error = path + ": exists and is not a socket";
		return false;
	}
	int why = 0;
	if (Connect(path, std::chrono::steady_clock::now(), why).Valid()) {
		error = path + ": another board is already running there";
		return false;
	}
	if (why == ENOENT)
		return true; // removed meanwhile
	if (why != ECONNREFUSED) {
		error = path +
		        ": another board is there but does not take connections now (stopped, busy or full: " + std::strerror(why) + ")";
		return false;
	}
	// Refused: its board died. Removed only while it is still the socket
	// just tried, not one that a new board has put there since.
	struct stat again {};
	if (::lstat(path.c_str(), &again) == 0 && SameFile(st, again))
		::unlink(path.c_str());
	return true;
}

} // namespace

Fd ListenLocal(const std::string &path, std::string &error, SocketIdentity &identity)
{
	// The socket is made under a name of its own and linked to `path` only
	// once it listens: whoever sees `path` can connect at once (between bind
	// and listen a connect is refused), and the link fails if another board
	// took `path` in the meantime.
	const std::string staging = path + ".new-" + std::to_string(::getpid());
	sockaddr_un addr{};
	if (!MakeAddress(staging, addr)) {
		error = path + ": " + kSocketPathTooLong;
		return {};
	}
	if (!ClearStaleSocket(path, error))
		return {};
	::unlink(staging.c_str());
	Fd fd(NewSocket());
	struct stat st {};
	const bool listening = fd.Valid() && ::bind(fd.Get(), reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0 &&
	                       ::listen(fd.Get(), LargestBacklog()) == 0 && ::lstat(staging.c_str(), &st) == 0;
	const bool linked = listening && ::link(staging.c_str(), path.c_str()) == 0;
	const int failure = errno;
	::unlink(staging.c_str());
	if (!linked) {
		error = failure == EEXIST ? path + ": another board took this path meanwhile" : path + ": " + std::strerror(failure);
		return {};
	}
	identity = IdentityOf(st);
	return fd;
}

void RemoveSocketIfOwn(const char *path, const SocketIdentity &identity)
{
	struct stat st {};
	if (::lstat(path, &st) == 0 && IdentityOf(st).device == identity.device && IdentityOf(st).inode == identity.inode)
		::unlink(path);
}

Fd AcceptLocal(const Fd &listener) { return Fd(::accept4(listener.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)); }

namespace {

long ReceiveSomeOn(int fd, void *data, std::size_t size)
{
	for (;;) {
		const ssize_t n = ::recv(fd, data, size, MSG_DONTWAIT);
		if (n >= 0)
			return n;
		if (errno == EINTR)
			continue;
		return (errno == EAGAIN || errno == EWOULDBLOCK) ? -1 : -2;
	}
}

long SendSomeOn(int fd, const void *data, std::size_t size)
{
	for (;;) {
		const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
		if (n > 0)
			return n;
		if (n < 0 && errno == EINTR)
			continue;
		return (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) ? -1 : -2;
	}
}

// One non-blocking receive as a status: nothing when nothing was there yet.
std::optional<IoStatus> ReceiveOnce(int fd, void *data, std::size_t size, std::size_t &received)
{
	const long n = ReceiveSomeOn(fd, data, size);
	if (n > 0) {
		received = static_cast<std::size_t>(n);
		return IoStatus::Ok;
	}
	if (n == 0)
		return IoStatus::Closed;
	if (n == -2)
		return errno == ECONNRESET ? IoStatus::Closed : IoStatus::Error;
	return std::nullopt;
}

// Waits until something arrives (or `deadline`), then takes what is there.
IoStatus ReceiveAvailable(int fd, void *data, std::size_t size, Deadline deadline, std::size_t &received)
{
	for (;;) {
		bool timedOut = false;
		if (!WaitFor(fd, POLLIN, deadline, timedOut))
			return timedOut ? IoStatus::Timeout : IoStatus::Error;
		if (const auto status = ReceiveOnce(fd, data, size, received))
			return *status;
	}
}

// Looks again and again, giving up the CPU between looks, until `until`.
IoStatus ReceiveWithoutSleeping(int fd, void *data, std::size_t size, Deadline until, std::size_t &received)
{
	for (;;) {
		if (const auto status = ReceiveOnce(fd, data, size, received))
			return *status;
		if (std::chrono::steady_clock::now() >= until)
			return IoStatus::Timeout;
		YieldCpu();
	}
}

// The system's receive on `fd` waits at most `left`.
bool SetReceiveTimeout(int fd, std::chrono::microseconds left)
{
	const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
	const timeval timeout{static_cast<time_t>(seconds.count()), static_cast<suseconds_t>((left - seconds).count())};
	return ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) == 0;
}

// In one system call where it takes two (poll, receive): the receive itself
// waits for something to arrive, until `deadline` (its timeout set to what
// is left), and takes what is there. Woken without bytes (a signal, the
// timeout a little early, a socket that does not block), it goes on as
// ReceiveAvailable does, until `deadline`.
IoStatus ReceiveWaiting(int fd, void *data, std::size_t size, Deadline deadline, std::size_t &received)
{
	const auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
	if (left.count() <= 0)
		return ReceiveAvailable(fd, data, size, deadline, received);
	if (!SetReceiveTimeout(fd, left))
		return IoStatus::Error;
	const ssize_t n = ::recv(fd, data, size, 0);
	if (n > 0) {
		received = static_cast<std::size_t>(n);
		return IoStatus::Ok;
	}
	if (n == 0)
		return IoStatus::Closed;
	if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
		return ReceiveAvailable(fd, data, size, deadline, received);
	return errno == ECONNRESET ? IoStatus::Closed : IoStatus::Error;
}

bool PeerIsSameUserOn(int fd)
{
	ucred cred{};
	socklen_t len = sizeof cred;
	if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
		return false;
	return cred.uid == ::geteuid();
}

} // namespace

bool PeerIsSameUser(const Connection &connection) { return PeerIsSameUserOn(connection.Get()); }

IoStatus SendAll(const Connection &connection, const void *data, std::size_t size, Deadline deadline)
{
	const int fd = connection.Get();
	const auto *p = static_cast<const char *>(data);
	while (size > 0) {
		const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL | MSG_DONTWAIT);
		if (n > 0) {
			p += n;
			size -= static_cast<std::size_t>(n);
			continue;
		}
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
			bool timedOut = false;
			if (!WaitFor(fd, POLLOUT, deadline, timedOut))
				return timedOut ? IoStatus::Timeout : IoStatus::Error;
			continue;
		}
		return (errno == EPIPE || errno == ECONNRESET) ? IoStatus::Closed : IoStatus::Error;
	}
	return IoStatus::Ok;
}

IoStatus ReceiveExact(const Connection &connection, void *data, std::size_t size, Deadline deadline)
{
	const int fd = connection.Get();
	auto *p = static_cast<char *>(data);
	while (size > 0) {
		const long n = ReceiveSomeOn(fd, p, size);
		if (n > 0) {
			p += n;
			size -= static_cast<std::size_t>(n);
			continue;
		}
		if (n == 0)
			return IoStatus::Closed;
		if (n == -2)
			return errno == ECONNRESET ? IoStatus::Closed : IoStatus::Error;
		bool timedOut = false;
		if (!WaitFor(fd, POLLIN, deadline, timedOut))
			return timedOut ? IoStatus::Timeout : IoStatus::Error;
	}
	return IoStatus::Ok;
}

IoStatus Receive(const Connection &connection, void *data, std::size_t size, Deadline deadline, std::size_t &received,
                 ReceiveMode mode)
{
	switch (mode) {
	case ReceiveMode::Waiting: return ReceiveWaiting(connection.Get(), data, size, deadline, received);
	case ReceiveMode::Spinning: return ReceiveWithoutSleeping(connection.Get(), data, size, deadline, received);
	case ReceiveMode::Available: break;
	}
	return ReceiveAvailable(connection.Get(), data, size, deadline, received);
}

bool SupportsReceiveMode(ReceiveMode) { return true; }

bool UseWaitingReceives(const Connection &connection, std::chrono::milliseconds limit)
{
	const int fd = connection.Get();
	const int flags = ::fcntl(fd, F_GETFL);
	return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 &&
	       SetReceiveTimeout(fd, std::chrono::duration_cast<std::chrono::microseconds>(limit));
}

bool PeerIsSameUser(const Fd &fd) { return PeerIsSameUserOn(fd.Get()); }

long ReceiveSome(const Fd &fd, void *data, std::size_t size) { return ReceiveSomeOn(fd.Get(), data, size); }

long SendSome(const Fd &fd, const void *data, std::size_t size) { return SendSomeOn(fd.Get(), data, size); }

} // namespace board_os
