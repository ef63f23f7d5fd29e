/*
 * Drives one expander through an i2c-dev node. Open checks the address, opens the node, takes the
 * lock and then sets the address, giving up at the first step that fails; Write and Read are
 * afterwards plain calls on the descriptor, which relies on the address set there. The object owns
 * the descriptor from the moment it is opened, and the lock lasts as long as it does.
 */
#include "dev_i2c_bus.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "brantor.h"

namespace i2c {
namespace {

int32_t ResultOfErrno(int error)
{
	switch (error) {
	case ENOENT:
	case ENXIO:
	case ENODEV: return BRT_ERROR_NO_DEVICE;
	case EACCES:
	case EPERM: return BRT_ERROR_ACCESS;
	case EBUSY:
	case EAGAIN: return BRT_ERROR_BUSY;
	default: return BRT_ERROR_IO;
	}
}

} // namespace

std::unique_ptr<DevI2cBus> DevI2cBus::Open(const std::string &device, unsigned address, int32_t &error, std::string &why)
{
	if (address < 0x03 || address > 0x77) {
		error = BRT_ERROR_INVALID_PARAM;
		why = "I2C address out of 0x03..0x77";
		return nullptr;
	}
	const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
	if (fd < 0) {
		error = ResultOfErrno(errno);
		why = device + ": " + std::strerror(errno);
		return nullptr;
	}
	// Made before the remaining checks so that each early return below closes the descriptor
	// through the destructor.
	auto bus = std::unique_ptr<DevI2cBus>(new DevI2cBus(fd));
	struct stat st {};
	if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
		error = BRT_ERROR_NO_DEVICE;
		why = device + " is not a character device";
		return nullptr;
	}
	struct flock lock {};
	lock.l_type = F_WRLCK;
	lock.l_whence = SEEK_SET;
	// The offset is only a number to lock on: address 0x27 locks byte 39, leaving byte 63 free for
	// an expander at 0x3F.
	lock.l_start = static_cast<off_t>(address);
	lock.l_len = 1;
	if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
		error = BRT_ERROR_BUSY;
		why = device + ": the expander at this address is driven by another program";
		return nullptr;
	}
	if (::ioctl(fd, I2C_SLAVE, static_cast<unsigned long>(address)) != 0) {
		error = ResultOfErrno(errno);
		why = device + ": " + std::strerror(errno) + (errno == EBUSY ? " (a kernel driver holds this address)" : "");
		return nullptr;
	}
	return bus;
}

DevI2cBus::~DevI2cBus() { ::close(fd_); }

bool DevI2cBus::Write(std::span<const uint8_t> portBytes)
{
	const ssize_t n = ::write(fd_, portBytes.data(), portBytes.size());
	// A short write counts as failed, since the later port bytes, perhaps the falling edge of E,
	// never reached the pins.
	return n == static_cast<ssize_t>(portBytes.size());
}

std::optional<uint8_t> DevI2cBus::Read()
{
	uint8_t byte = 0;
	if (::read(fd_, &byte, 1) != 1)
		return std::nullopt;
	return byte;
}

} // namespace i2c
