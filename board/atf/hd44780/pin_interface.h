// The controller at its pins: RS, RW, E and D7..D0, as a port expander or
// a GPIO driver moves them. What the controller does happens on E's edges:
// on the rising edge it takes RS and RW, and for a read (RW=1) makes the
// read cycle and drives D7..D0 until E falls; on the falling edge of a
// write (RW=0) it takes D7..D0 as the write cycle. A 4-bit-wired module
// leaves D3..D0 open, which the chip's pull-ups hold at 1.
#pragma once

#include <cstdint>
#include <optional>

#include "controller.h"

namespace hd44780 {

struct PinLevels {
	bool rs = false;     // 0 instruction or status, 1 data
	bool rw = false;     // 0 write, 1 read
	bool e = false;      // enable
	uint8_t data = 0xFF; // D7..D0 as the host drives them
	friend bool operator==(const PinLevels &, const PinLevels &) = default;
};

class PinInterface {
public:
	explicit PinInterface(Controller &controller) : controller_(controller) {}

	// The host's pin levels from `now` on.
	void Set(const PinLevels &pins, Instant now);

	// D7..D0 as the controller drives them (E high in a read cycle), or
	// nothing while it leaves them to the host.
	std::optional<uint8_t> Driven() const { return driven_; }

	// Falling edges of E so far: one per bus cycle, read or write.
	uint32_t Cycles() const { return cycles_; }

private:
	Controller &controller_;
	PinLevels pins_{};
	bool cycleRs_ = false; // RS and RW as E rose
	bool cycleRead_ = false;
	std::optional<uint8_t> driven_;
	uint32_t cycles_ = 0;
};

} // namespace hd44780
