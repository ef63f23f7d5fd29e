// An HD44780 wired four bits behind a PCF8574 backpack, as the module's
// display port. Every byte goes as two nibbles, high first, each with an E
// pulse (the data with E high, then E low): one bus write of four port
// bytes. With the backpack's RW wired (`rw=yes`) reads are real: RW high,
// the data pins released (written 1) and read while E is high, which is
// how the busy flag is polled. With RW tied low (`rw=no`) nothing can be
// read: a controller model kept in step with every write answers reads and
// says how long each instruction takes, and the port waits that long.
//
// The module speaks to the controller as on an 8-bit bus; the port keeps
// the display in 4-bit mode, so every function set it passes on has DL=0.
// The backlight bit stays on in every port byte.
#pragma once

#include <cstdint>

#include "display_port.h"
#include "hd44780/controller.h"
#include "i2c_bus.h"
#include "module_runtime.h"
#include "pin_map.h"

namespace i2c {

struct BackpackOptions {
	PinMap wiring = kBackpackWiring;
	bool rwWired = true; // rw=yes
};

class BackpackPort final : public atf::DisplayPort {
public:
	BackpackPort(I2cBus &bus, atf::BusClock &clock, BackpackOptions options, hd44780::Geometry geometry = {});

	// The start-up by instruction for a 4-bit bus, from whatever state the
	// controller is in: nibble 3 three times with their waits, then nibble
	// 2. A BRT_* result.
	int32_t StartUp();

	bool Write(hd44780::Register rs, uint8_t byte, hd44780::Instant at) override;
	uint8_t Read(hd44780::Register rs, hd44780::Instant at) override;
	hd44780::Instant BusyUntil() const override;
	int32_t Fault() const override { return fault_; }

	// The model kept in step (what reads answer with rw=no).
	const hd44780::Controller &Model() const { return model_; }

private:
	uint8_t Idle() const; // RS, RW, E low, backlight on, data pins high
	void SendNibble(bool rs, uint8_t nibble, hd44780::Instant at);
	void SendByte(hd44780::Register rs, uint8_t byte, hd44780::Instant at);
	uint8_t ReadDevice(hd44780::Register rs);
	uint8_t ReadModel(hd44780::Register rs, hd44780::Instant at);
	void WriteBus(std::span<const uint8_t> portBytes);

	I2cBus &bus_;
	atf::BusClock &clock_;
	BackpackOptions options_;
	hd44780::Controller model_;
	int32_t fault_ = 0;
};

} // namespace i2c
