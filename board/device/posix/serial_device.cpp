/*
 * Opens a serial line for this program alone and writes to it without blocking past a deadline.
 * OpenSerialDevice opens, checks, locks and sets up the line in that order, and hands the
 * descriptor to a TtyDevice, which owns it from then on. Each failing step goes through
 * FailureOfOpen, which sorts the errno into a Problem. Since the descriptor is non-blocking, Write
 * sends what fits and lets AwaitRoom wait for more room.
 */
#include "serial_device.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace device {
namespace {

// 9600 and any rate not listed give B9600.
speed_t SpeedOf(uint32_t baud)
{
	switch (baud) {
	case 1200: return B1200;
	case 2400: return B2400;
	case 4800: return B4800;
	case 19200: return B19200;
	case 38400: return B38400;
	case 57600: return B57600;
	case 115200: return B115200;
	default: return B9600;
	}
}

// The device's group, when membership of it grants reading and writing.
std::string GroupOf(const std::string &path)
{
	// Both group bits are needed: mode 0660 names the group, 0640 gives an empty string. A group
	// without a name is given by its number.
	struct stat st {};
	if (::stat(path.c_str(), &st) != 0 || (st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
		return {};
	const group *owner = ::getgrgid(st.st_gid);
	return owner ? owner->gr_name : std::to_string(st.st_gid);
}

} // namespace

OpenFailure FailureOfOpen(int error, const std::string &path)
{
	OpenFailure failure;
	failure.detail = std::strerror(error);
	switch (error) {
	case ENOENT:
	case ENXIO:
	case ENODEV:
	case ENOTDIR: failure.problem = Problem::NoSuchDevice; break;
	case EACCES:
	case EPERM:
		failure.problem = Problem::NoPermission;
		failure.group = GroupOf(path);
		break;
	case EBUSY:
	case EWOULDBLOCK: failure.problem = Problem::Busy; break;
	case ENOTTY: failure.problem = Problem::NotSerial; break;
	default: failure.problem = Problem::Other; break;
	}
	return failure;
}

namespace {

// Raw 8N1 at `baud`: no echo, no translation, no flow control, the modem
// lines ignored; reads return at once.
bool MakeRaw(int fd, uint32_t baud)
{
	termios mode{};
	if (::tcgetattr(fd, &mode) != 0)
		return false;
	::cfmakeraw(&mode);
	mode.c_cflag |= CLOCAL | CREAD;
	mode.c_cflag &= ~(CRTSCTS | CSTOPB | PARENB);
	mode.c_iflag &= ~(IXON | IXOFF | IXANY);
	mode.c_cc[VMIN] = 0;
	mode.c_cc[VTIME] = 0;
	::cfsetispeed(&mode, SpeedOf(baud));
	::cfsetospeed(&mode, SpeedOf(baud));
	return ::tcsetattr(fd, TCSANOW, &mode) == 0;
}

class TtyDevice final : public SerialDevice {
public:
	explicit TtyDevice(int fd) : fd_(fd) {}
	// Exclusive mode belongs to the terminal, not to this descriptor, and could outlast the close
	// if another program still has the line open. The flock goes with the close.
	~TtyDevice() override
	{
		::ioctl(fd_, TIOCNXCL);
		::close(fd_);
	}
	TtyDevice(const TtyDevice &) = delete;
	TtyDevice &operator=(const TtyDevice &) = delete;

	WriteStatus Write(std::span<const uint8_t> bytes, Deadline deadline) override
	{
		std::size_t sent = 0;
		// A write may take only part of the bytes, so sent marks where the next one starts. The
		// deadline is looked at only when the line has no room.
		while (sent < bytes.size()) {
			const ssize_t n = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
			if (n > 0) {
				sent += static_cast<std::size_t>(n);
				continue;
			}
			if (n < 0 && errno == EINTR)
				continue;
			if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
				return errno == EIO || errno == ENXIO || errno == ENODEV || errno == EPIPE ? WriteStatus::Gone
				                                                                           : WriteStatus::Error;
			if (const WriteStatus waited = AwaitRoom(deadline); waited != WriteStatus::Ok)
				return waited;
		}
		return WriteStatus::Ok;
	}

	bool Gone() const override
	{
		// A timeout of 0 makes this a look at the line's present state, with no waiting.
		pollfd entry{fd_, POLLOUT, 0};
		return ::poll(&entry, 1, 0) == 1 && (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
	}

private:
	WriteStatus AwaitRoom(Deadline deadline)
	{
		for (;;) {
			// Worked out anew on each round, so an interrupted poll does not lengthen the wait.
			// Rounding up turns 0.3 ms left into 1 ms; rounding down would give 0 and end the wait
			// early.
			const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
			if (left.count() <= 0)
				return WriteStatus::Timeout;
			pollfd entry{fd_, POLLOUT, 0};
			const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
			if (ready < 0 && errno != EINTR)
				return WriteStatus::Error;
			// Tested before room is reported, as a line that is gone can also be marked writable.
			if (ready == 1 && (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
				return WriteStatus::Gone;
			if (ready == 1)
				return WriteStatus::Ok;
		}
	}

	int fd_;
};

} // namespace

// The open never waits for carrier (O_NONBLOCK) nor makes the line the
// program's controlling terminal (O_NOCTTY). TIOCEXCL keeps every later
// open out but root's; the flock keeps out a program of root that honours
// locks, and one that opened the line before TIOCEXCL was set.
std::unique_ptr<SerialDevice> OpenSerialDevice(const std::string &path, uint32_t baud, OpenFailure &failure)
{
	const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0) {
		failure = FailureOfOpen(errno, path);
		return nullptr;
	}
	// For failures before the TtyDevice exists, when nothing else would close the descriptor.
	// Closing also drops the flock if it was taken.
	const auto fail = [&](int error) {
		failure = FailureOfOpen(error, path);
		::close(fd);
		return nullptr;
	};
	// Comes before any lock or setting, so a plain file given by mistake is left as it was.
	if (!::isatty(fd))
		return fail(ENOTTY);
	// A lock held elsewhere fails at once with EWOULDBLOCK, which is reported as Busy.
	if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
		return fail(errno);
	if (::ioctl(fd, TIOCEXCL) != 0)
		return fail(errno);
	if (!MakeRaw(fd, baud)) {
		// Kept first, because the ioctl that lifts exclusive mode may overwrite errno.
		const int error = errno;
		::ioctl(fd, TIOCNXCL);
		return fail(error);
	}
	return std::make_unique<TtyDevice>(fd);
}

} // namespace device
