// The I2C bus as far as a PCF8574 port expander needs it: one write
// message of port bytes (each byte sets all eight pins in turn) and one
// read message of one byte (the pins' levels), addressed to the one
// expander the bus was opened for.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace i2c {

class I2cBus {
public:
	virtual ~I2cBus() = default;
	// One write message: the expander takes the bytes one after another.
	// False when the transfer failed.
	virtual bool Write(std::span<const uint8_t> portBytes) = 0;
	// One read message of one byte; nothing when the transfer failed.
	virtual std::optional<uint8_t> Read() = 0;
};

} // namespace i2c
