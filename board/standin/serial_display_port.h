// The display port of a serial board: an escape-framed adapter on a serial
// line (board/framing) that passes each byte on to the controller as it
// comes in. The adapter cannot be read, so reads are answered from a
// controller model kept in step with every write (address counter, busy
// flag by the model's clock, DDRAM and CGRAM).
//
// The bus timing towards the display is kept here: each access reaches the
// adapter no sooner after the one before than the module's instants are
// apart (a clear or home is followed by its 1.52 ms), counting the time each
// byte takes on the line at its baud rate and the adapter's own pauses.
// Where the line is slower than the module, the accesses run late by as
// much, never early. An adapter that switches its backlight has it on.
#pragma once

#include <memory>

#include "device_port.h"
#include "framing.h"
#include "module_runtime.h"
#include "serial_device.h"

namespace brantor {

class SerialDisplayPort final : public DevicePort {
public:
	SerialDisplayPort(std::unique_ptr<device::SerialDevice> device, const framing::Framing &framing, uint32_t baud,
	                  atf::BusClock &clock);

	bool Write(hd44780::Register rs, uint8_t byte, hd44780::Instant at) override;
	uint8_t Read(hd44780::Register rs, hd44780::Instant at) override { return model_.Read(rs, at); }
	hd44780::Instant BusyUntil() const override { return model_.BusyUntil(); }
	int32_t Fault() const override { return fault_; }

	int32_t BeginTransfer() override;
	hd44780::Instant DoneAt() const override { return lastArrival_; }
	void Release() override;

	// The time one byte takes on the line (start, 8 data and stop bits).
	hd44780::Duration ByteTime() const { return byteTime_; }

private:
	// Sends `bytes` at `at` or later, each after the one before by its line
	// time and `pause` between them; returns when the last one arrives.
	hd44780::Instant Send(std::span<const uint8_t> bytes, hd44780::Instant at, hd44780::Duration pause);
	hd44780::Duration Offset(std::size_t count, hd44780::Duration pause) const;
	void LightBacklight();

	std::unique_ptr<device::SerialDevice> device_;
	const framing::Framing &framing_;
	hd44780::Duration byteTime_;
	atf::BusClock &clock_;
	hd44780::Controller model_;
	int32_t fault_ = 0;
	bool lit_ = false; // the backlight was switched on
	// How far the device's time runs behind the module's in this transfer.
	hd44780::Duration lag_{};
	hd44780::Instant lineFreeAt_{}; // when the line has sent what it was given
	hd44780::Instant readyAt_{};    // when the controller is done with the last access
	hd44780::Instant lastArrival_{};
};

} // namespace brantor
