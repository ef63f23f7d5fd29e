// The I2C bus through Linux's i2c-dev: /dev/i2c-N with the expander's
// address set by ioctl(I2C_SLAVE) (never I2C_SLAVE_FORCE: an address a
// kernel driver has claimed stays that driver's), write() and read() of
// port bytes. The expander is locked for this process: an open file
// description's write lock on the byte of the device file at the
// expander's address, so two programs never drive one expander while
// others on the same bus stay free.
#pragma once

#include <memory>
#include <string>

#include "i2c_bus.h"

namespace i2c {

class DevI2cBus final : public I2cBus {
public:
	// Opens `device` for `address` (0x03..0x77); nothing with `error` set to
	// a BRT_* result and `why` to a sentence when it cannot.
	static std::unique_ptr<DevI2cBus> Open(const std::string &device, unsigned address, int32_t &error, std::string &why);
	~DevI2cBus() override;
	DevI2cBus(const DevI2cBus &) = delete;
	DevI2cBus &operator=(const DevI2cBus &) = delete;

	bool Write(std::span<const uint8_t> portBytes) override;
	std::optional<uint8_t> Read() override;

private:
	explicit DevI2cBus(int fd) : fd_(fd) {}
	int fd_;
};

} // namespace i2c
