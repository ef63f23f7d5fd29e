// What the module's runtime drives: the display controller's bus on the
// module's port. On the simulated board that is the controller model
// itself; a board library that drives a real display puts the device's
// own port here (which may keep a model in step, for reads a device
// cannot answer).
#pragma once

#include <cstdint>

#include "hd44780/controller.h"

namespace atf {

class DisplayPort {
public:
	virtual ~DisplayPort() = default;
	// One bus write cycle at `at`; false when the controller was busy and
	// ignored it.
	virtual bool Write(hd44780::Register rs, uint8_t byte, hd44780::Instant at) = 0;
	// One bus read cycle at `at`: status (BF | AC) or the data register.
	virtual uint8_t Read(hd44780::Register rs, hd44780::Instant at) = 0;
	// Until when the controller is busy with the last access made to it.
	virtual hd44780::Instant BusyUntil() const = 0;
	// A BRT_* result when the device behind the port has failed (gone away,
	// stopped taking bytes), BRT_SUCCESS while it works. The runtime
	// returns it from the command whose access met it.
	virtual int32_t Fault() const { return 0; }
};

// The controller model as the port.
class ControllerPort final : public DisplayPort {
public:
	explicit ControllerPort(hd44780::Controller &controller) : controller_(controller) {}
	bool Write(hd44780::Register rs, uint8_t byte, hd44780::Instant at) override { return controller_.Write(rs, byte, at); }
	uint8_t Read(hd44780::Register rs, hd44780::Instant at) override { return controller_.Read(rs, at); }
	hd44780::Instant BusyUntil() const override { return controller_.BusyUntil(); }

private:
	hd44780::Controller &controller_;
};

} // namespace atf
