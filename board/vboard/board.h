// The simulated USB board: its display controller, the module running on
// it, and what each host request does to them. Knows nothing of sockets.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "hd44780/controller.h"
#include "module_slot.h"
#include "link/wire.h"

namespace vboard {

class Board {
public:
	// Gets one line per request: what it was and its result.
	using TraceSink = std::function<void(const std::string &)>;

	Board(uint32_t number, hd44780::Geometry geometry, atf::BusClock &clock);

	// Carries out a request of the holding host (not Open, Close, Snapshot)
	// and replies at once; a user command's reply says when it is due.
	wire::Reply Handle(const wire::Request &request);
	// The same into `reply`, whose data's storage is reused.
	void Handle(const wire::Request &request, wire::Reply &reply);
	// One write of the serial adapter, straight to the controller at `at`
	// (no module in between), traced as a host's command is. False when the
	// controller was busy and ignored it.
	// `nibbleOnly`: one transfer of a 4-bit start-up (D7-D4 of `byte`).
	bool WriteController(hd44780::Register rs, uint8_t byte, hd44780::Instant at, bool nibbleOnly = false);
	// One byte of a 4-bit adapter: two transfers on D7-D4, high nibble first.
	bool WriteControllerNibbles(hd44780::Register rs, uint8_t byte, hd44780::Instant at);

	void SetTraceSink(TraceSink sink) { trace_ = std::move(sink); }

	uint32_t Number() const { return number_; }
	hd44780::View Display() const { return display_.Snapshot(clock_.Now()); }
	// Until when the controller is busy with the last access made to it.
	hd44780::Instant ControllerBusyUntil() const { return display_.BusyUntil(); }
	// The board's time now, which also drives the cursor blink.
	hd44780::Instant Time() const { return clock_.Now(); }
	const atf::ModuleRuntime *Module() const { return slot_.Module(); }
	// Why the last download was refused, empty when it was not.
	const std::string &LastRefusal() const { return slot_.LastRefusal(); }

private:
	int32_t UserCommand(const wire::Request &request, uint64_t &dueAt);
	std::string Describe(const wire::Request &request, const wire::Reply &reply) const;
	void TraceSerialWrite(hd44780::Register rs, uint8_t value, bool nibble, bool taken) const;

	uint32_t number_;
	atf::BusClock &clock_;
	hd44780::Controller display_;
	atf::ControllerPort displayPort_{display_};
	atf::ModuleSlot slot_{displayPort_, clock_};
	TraceSink trace_;
};

} // namespace vboard
