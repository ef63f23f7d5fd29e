#include "pseudo_terminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace board_os {
namespace {

std::string Failed(const char *what)
{
	return std::string("cannot make a pseudo-terminal (") + what + "): " + std::strerror(errno);
}

short Revents(const Fd &fd)
{
	pollfd entry{fd.Get(), POLLIN, 0};
	return ::poll(&entry, 1, 0) == 1 ? entry.revents : 0;
}

// No echo, no line editing, no translation of bytes either way.
bool MakeRaw(const Fd &fd)
{
	termios mode{};
	if (::tcgetattr(fd.Get(), &mode) != 0)
		return false;
	::cfmakeraw(&mode);
	return ::tcsetattr(fd.Get(), TCSANOW, &mode) == 0;
}

} // namespace

PseudoTerminal PseudoTerminal::Make(std::string &error)
{
	PseudoTerminal terminal;
	Fd master(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
	if (!master.Valid()) {
		error = Failed("posix_openpt");
		return terminal;
	}
	if (::grantpt(master.Get()) != 0 || ::unlockpt(master.Get()) != 0) {
		error = Failed("unlockpt");
		return terminal;
	}
	char name[128];
	if (::ptsname_r(master.Get(), name, sizeof name) != 0) {
		error = Failed("ptsname");
		return terminal;
	}
	const Fd slave(::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
	if (!slave.Valid() || ::fchmod(slave.Get(), 0600) != 0) {
		error = Failed(name);
		return terminal;
	}
	if (!MakeRaw(slave)) {
		error = Failed("raw mode");
		return terminal;
	}
	terminal.master_ = std::move(master);
	terminal.slaveName_ = name;
	return terminal; // the slave closes here: the master reports a hang-up until a peer opens it
}

bool PseudoTerminal::PeerOpen() const { return (Revents(master_) & POLLHUP) == 0; }

long PseudoTerminal::Read(uint8_t *buffer, std::size_t size) const
{
	const ssize_t n = ::read(master_.Get(), buffer, size);
	if (n >= 0)
		return static_cast<long>(n);
	// EIO: the peer closed and nothing is left to read.
	return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == EIO ? 0 : -1;
}

} // namespace board_os
