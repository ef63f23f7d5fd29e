/*
 * Carries out user commands on a time line of its own, bus_, which stands for the instant of the
 * next display access. UserCommand sets where the command starts, Execute picks the handler, and
 * the handlers move bus_ forward through WaitReady or declared delays instead of sleeping. The one
 * real sleep is at the start of UserCommand, when the previous command's end still lies ahead of
 * the clock.
 */
#include "module_runtime.h"

#include <algorithm>

#include "brantor.h"
#include "link/precise_wait.h"

namespace atf {

using hd44780::Register;

hd44780::Instant SteadyBusClock::Now() { return std::chrono::steady_clock::now().time_since_epoch(); }

void SteadyBusClock::SleepUntil(hd44780::Instant when) { board_os::WaitUntil(std::chrono::steady_clock::time_point(when)); }

// selectedPort_ reads image_, not the parameter that was moved from, which relies on image_ being
// declared before it.
ModuleRuntime::ModuleRuntime(ModuleImage image, DisplayPort &display, BusClock &clock)
    : image_(std::move(image)), display_(display), clock_(clock), selectedPort_(image_.displayPort)
{
}

int32_t ModuleRuntime::UserCommand(uint32_t code, uint32_t param1, uint32_t param2, std::span<const uint8_t> data,
                                   std::optional<hd44780::Instant> handedOver)
{
	hd44780::Instant now = clock_.Now();
	if (bus_ > now) {
		clock_.SleepUntil(bus_);
		now = clock_.Now();
	}
	// With now at 100 ms, a hand-over at 92 ms counts as 95, one at 97 stays 97, and one at 103
	// becomes 100.
	const hd44780::Instant start = handedOver ? std::clamp(*handedOver, now - kHandOverCredit, now) : now;
	// Bus time must not run backwards: if the last command ended at 98 ms and this one was handed
	// over at 97, it starts at 98.
	bus_ = std::max(bus_, start);
	return Execute(code, param1, param2, data);
}

int32_t ModuleRuntime::Execute(uint32_t code, uint32_t param1, uint32_t, std::span<const uint8_t> data)
{
	// Happens before the code is looked at, so an unknown command drops the byte too.
	fetched_.reset();
	switch (static_cast<UserCode>(code)) {
	case UserCode::SetPort: selectedPort_ = param1; return BRT_SUCCESS;
	case UserCode::ReadStatus: return Fetch(Register::Instruction);
	case UserCode::ReadData: return Fetch(Register::Data);
	case UserCode::WriteInstruction: return Write(Register::Instruction, static_cast<uint8_t>(param1));
	case UserCode::WriteData: return Write(Register::Data, static_cast<uint8_t>(param1));
	case UserCode::Init: return PlayInit();
	case UserCode::Puts: return Puts(param1, data);
	}
	return BRT_ERROR_UNKNOWN_COMMAND;
}

std::optional<uint8_t> ModuleRuntime::TakeFetched()
{
	auto byte = fetched_;
	fetched_.reset();
	return byte;
}

// Polls BF. An empty port reads as all ones (pulled-up bus), so there the
// wait runs into its limit. A tight poll loop reads BF=0 first when the
// controller is done, so the next poll is at that instant.
bool ModuleRuntime::WaitReady()
{
	const hd44780::Instant limit = bus_ + kBusyWaitLimit;
	for (;;) {
		const bool busy = DisplaySelected() ? (display_.Read(Register::Instruction, bus_) & 0x80) != 0 : true;
		if (!busy)
			return true;
		// Tested after the read, so there is one last poll at the limit itself before giving up.
		if (bus_ >= limit)
			return false;
		// Jumps straight to the end of the busy time, capped at the limit. With another port
		// selected it goes to the limit at once, so the command uses up 20 ms of bus time and ends
		// in BRT_ERROR_NO_DISPLAY.
		bus_ = DisplaySelected() ? std::min(display_.BusyUntil(), limit) : limit;
	}
}

int32_t ModuleRuntime::Write(Register rs, uint8_t byte)
{
	if (!WaitReady())
		return BRT_ERROR_NO_DISPLAY;
	display_.Write(rs, byte, bus_);
	return display_.Fault();
}

int32_t ModuleRuntime::Fetch(Register rs)
{
	if (!WaitReady())
		return BRT_ERROR_NO_DISPLAY;
	fetched_ = display_.Read(rs, bus_);
	if (const int32_t fault = display_.Fault(); fault != BRT_SUCCESS) {
		fetched_.reset();
		return fault;
	}
	return BRT_SUCCESS;
}

// The declared initialisation; the first writes go without a BF poll
// because BF is not readable until the controller knows its bus width.
int32_t ModuleRuntime::PlayInit()
{
	for (const InitStep &step : image_.init) {
		switch (step.kind) {
		case InitStepKind::Delay: bus_ += std::chrono::microseconds(step.value); break;
		case InitStepKind::Write:
			// With another port selected this step writes nothing and play goes on; the first
			// Command step then reports the missing display.
			if (DisplaySelected())
				display_.Write(Register::Instruction, static_cast<uint8_t>(step.value), bus_);
			if (const int32_t fault = display_.Fault(); fault != BRT_SUCCESS)
				return fault;
			break;
		case InitStepKind::Command:
			if (const int32_t result = Write(Register::Instruction, static_cast<uint8_t>(step.value)); result != BRT_SUCCESS)
				return result;
			break;
		}
	}
	return BRT_SUCCESS;
}

int32_t ModuleRuntime::Puts(uint32_t length, std::span<const uint8_t> data)
{
	// An empty string with length 0 passes and succeeds without touching the bus.
	if (length != data.size() || length > kMaxPutsLength)
		return BRT_ERROR_INVALID_PARAM;
	// A failure stops here, and the bytes already written stay in the display.
	for (const uint8_t byte : data)
		if (const int32_t result = Write(Register::Data, byte); result != BRT_SUCCESS)
			return result;
	return BRT_SUCCESS;
}

} // namespace atf
