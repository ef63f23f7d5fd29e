// A PCF8574 expander with a 4-bit-wired HD44780 behind it, reached as the
// I2C bus the backpack driver uses. Each port byte written sets the pins
// (through the pin map) of the controller's pin interface; a read gives the
// pins' levels: what was written, except that a pin written 1 is only held
// high weakly, so the controller's D7..D4 show through while it drives
// them. The time is a manual clock that each transfer moves on by what it
// takes on a 100 kHz bus (9 bits a byte, address byte included).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "hd44780/controller.h"
#include "hd44780/pin_interface.h"
#include "i2c_bus.h"
#include "module_runtime.h"
#include "pin_map.h"

namespace i2c_testing {

// A clock only the test and the bus move.
class ManualClock final : public atf::BusClock {
public:
	hd44780::Instant Now() override { return now_; }
	void SleepUntil(hd44780::Instant when) override { now_ = std::max(now_, when); }
	void Advance(hd44780::Duration d) { now_ += d; }

private:
	hd44780::Instant now_{std::chrono::seconds(1)};
};

// One bus cycle the controller saw: RS, RW and the nibble on D7..D4.
struct Cycle {
	bool rs;
	bool rw;
	uint8_t nibble;
	friend bool operator==(const Cycle &, const Cycle &) = default;
};

class Pcf8574Double final : public i2c::I2cBus {
public:
	Pcf8574Double(ManualClock &clock, i2c::PinMap wiring, hd44780::Geometry geometry = {20, 2});

	bool Write(std::span<const uint8_t> portBytes) override;
	std::optional<uint8_t> Read() override;

	hd44780::Controller &Chip() { return chip_; }
	const std::vector<Cycle> &Cycles() const { return cycles_; }
	uint32_t Transactions() const { return transactions_; }
	uint32_t PortBytes() const { return portBytes_; }
	// Whether every port byte written kept the backlight on.
	bool BacklightAlwaysOn() const { return backlightAlwaysOn_; }
	// Makes the next transfers fail, as a backpack unplugged.
	void Unplug() { unplugged_ = true; }

private:
	void SetPort(uint8_t port);

	ManualClock &clock_;
	i2c::PinMap wiring_;
	hd44780::Controller chip_;
	hd44780::PinInterface pins_;
	uint8_t port_ = 0xFF; // the PCF8574's pins after power-on: all weakly high
	std::vector<Cycle> cycles_;
	uint32_t transactions_ = 0;
	uint32_t portBytes_ = 0;
	bool backlightAlwaysOn_ = true;
	bool unplugged_ = false;
};

} // namespace i2c_testing
