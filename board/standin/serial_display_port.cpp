#include "serial_display_port.h"

#include <algorithm>

#include "brantor.h"
#include "encoder.h"
#include "open_board.h"

namespace brantor {
namespace {

// The display was powered on long before the library opened its adapter.
constexpr hd44780::Duration kPoweredOnBefore = std::chrono::seconds(1);

} // namespace

SerialDisplayPort::SerialDisplayPort(std::unique_ptr<device::SerialDevice> device, const framing::Framing &framing, uint32_t baud,
                                     atf::BusClock &clock)
    : device_(std::move(device)), framing_(framing),
      byteTime_(std::chrono::nanoseconds(10'000'000'000LL / std::max<uint32_t>(baud, 1))), clock_(clock),
      model_(hd44780::Geometry{}, clock.Now() - kPoweredOnBefore)
{
}

int32_t SerialDisplayPort::BeginTransfer()
{
	lag_ = {};
	if (fault_ == BRT_SUCCESS && device_->Gone())
		fault_ = BRT_ERROR_NO_DEVICE;
	if (fault_ == BRT_SUCCESS && !lit_)
		LightBacklight();
	return fault_;
}

// An adapter that switches the backlight has it switched on once, before
// the first command, as LCDd does. Where its escape is the instruction
// escape, the code is an instruction to the controller too, and the model
// takes it as one.
void SerialDisplayPort::LightBacklight()
{
	lit_ = true;
	const framing::Framing &f = framing_;
	if (f.backlightOn == 0 && f.backlightEscape == 0)
		return;
	const uint8_t escaped[] = {f.backlightEscape, f.backlightOn};
	const std::span<const uint8_t> bytes =
	    f.backlightEscape != 0 ? std::span<const uint8_t>(escaped) : std::span<const uint8_t>(escaped + 1, 1);
	const hd44780::Instant at = std::max(clock_.Now(), readyAt_);
	const hd44780::Instant arrival = Send(bytes, at, {});
	lastArrival_ = lineFreeAt_ = arrival;
	readyAt_ = arrival;
	if (f.backlightEscape != 0 && f.backlightEscape == f.instructionEscape) {
		model_.Write(hd44780::Register::Instruction, f.backlightOn, clock_.Now());
		readyAt_ = arrival + (model_.BusyUntil() - clock_.Now());
	}
}

hd44780::Duration SerialDisplayPort::Offset(std::size_t count, hd44780::Duration pause) const
{
	return byteTime_ * static_cast<int64_t>(count) + pause * static_cast<int64_t>(count > 0 ? count - 1 : 0);
}

hd44780::Instant SerialDisplayPort::Send(std::span<const uint8_t> bytes, hd44780::Instant at, hd44780::Duration pause)
{
	hd44780::Instant arrival = at;
	for (std::size_t i = 0; i < bytes.size() && fault_ == BRT_SUCCESS; ++i) {
		const hd44780::Instant sendAt = std::max(i == 0 ? at : arrival + pause, lineFreeAt_);
		clock_.SleepUntil(sendAt);
		const hd44780::Instant now = std::max(sendAt, clock_.Now());
		const auto deadline = std::chrono::steady_clock::now() + kTransferTimeout;
		switch (device_->Write(bytes.subspan(i, 1), deadline)) {
		case device::WriteStatus::Ok: break;
		case device::WriteStatus::Timeout: fault_ = BRT_ERROR_TIMEOUT; break;
		case device::WriteStatus::Gone: fault_ = BRT_ERROR_NO_DEVICE; break;
		case device::WriteStatus::Error: fault_ = BRT_ERROR_IO; break;
		}
		arrival = now + byteTime_;
		lineFreeAt_ = arrival;
	}
	return arrival;
}

bool SerialDisplayPort::Write(hd44780::Register rs, uint8_t byte, hd44780::Instant at)
{
	if (fault_ != BRT_SUCCESS)
		return false;
	const bool instruction = rs == hd44780::Register::Instruction;
	const framing::Encoded encoded =
	    instruction ? framing::EncodeInstruction(framing_, byte) : framing::EncodeData(framing_, byte);
	const hd44780::Duration pause = instruction ? hd44780::Duration(framing_.instructionPause) : hd44780::Duration{};
	const std::span<const uint8_t> bytes = encoded.Bytes();

	// The access arrives no sooner after the last than the module's instants
	// are apart, and not before the controller is done with the last one.
	const hd44780::Instant target = std::max(at + lag_, readyAt_);
	const hd44780::Instant arrival = Send(bytes, target - Offset(bytes.size(), pause), pause);
	lag_ = std::max(lag_, arrival - at);
	lastArrival_ = arrival;
	lineFreeAt_ = arrival + pause;

	// The model sees the byte the display gets, at the module's instant.
	const uint8_t modelByte = instruction ? byte : framing::DataAsSent(framing_, byte);
	const bool taken = model_.Write(rs, modelByte, at);
	readyAt_ = arrival + (model_.BusyUntil() - at);
	return taken && fault_ == BRT_SUCCESS;
}

void SerialDisplayPort::Release()
{
	if (fault_ != BRT_SUCCESS || framing_.endCode == 0)
		return;
	const uint8_t end[] = {framing_.endCode};
	Send(end, clock_.Now(), {});
}

} // namespace brantor
