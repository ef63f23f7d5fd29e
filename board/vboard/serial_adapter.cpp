#include "serial_adapter.h"

#include <algorithm>

#include "four_bit_startup.h"

namespace vboard {
namespace {

using framing::Decoded;

constexpr uint8_t kFunctionSet8Bit = 0x30;

} // namespace

void SerialAdapter::NewPeer()
{
	decoder_.Reset();
	startupDue_ = true;
}

// A 4-bit adapter always starts so (the controller may have been left in
// either mode, or with half a byte taken); an 8-bit one only when the
// controller is on a 4-bit bus, which three 0x30 bring back to 8 bits.
void SerialAdapter::QueueStartup(hd44780::Instant now)
{
	const bool fourBit = Framing().wiring == framing::Wiring::FourBit;
	if (!fourBit && board_.Display().eightBitBus)
		return;
	hd44780::Instant at = now;
	for (const framing::StartupNibble &step : framing::FourBitStartup()) {
		if (!fourBit && step.nibble != kFunctionSet8Bit >> 4)
			break;
		queue_.push_back({hd44780::Register::Instruction, static_cast<uint8_t>(step.nibble << 4), Transfer::Nibble, at});
		at += step.waitAfter;
	}
}

void SerialAdapter::Take(std::span<const uint8_t> bytes, bool refused, hd44780::Instant now)
{
	(refused ? refused_ : taken_) += bytes.size();
	if (!refused && startupDue_ && !bytes.empty()) {
		QueueStartup(now);
		startupDue_ = false;
	}
	for (const uint8_t byte : bytes) {
		const std::optional<Decoded> event = decoder_.Feed(byte);
		if (refused || !event)
			continue;
		if (event->kind == Decoded::Kind::Instruction)
			queue_.push_back({hd44780::Register::Instruction, event->byte, Transfer::Byte, now});
		else if (event->kind == Decoded::Kind::Data)
			queue_.push_back({hd44780::Register::Data, event->byte, Transfer::Byte, now});
		// The backlight and the end code have nothing to drive on this board.
	}
}

void SerialAdapter::Drain(hd44780::Instant now)
{
	while (const auto due = NextDue()) {
		if (*due > now)
			return;
		Write(queue_.front(), *due);
		queue_.pop_front();
	}
}

// Each transfer on the wiring's bus: a 4-bit controller takes D7-D4 of
// each, the high nibble first; it is not busy between the two halves.
void SerialAdapter::Write(const Pending &what, hd44780::Instant at)
{
	if (what.transfer == Transfer::Nibble || Framing().wiring == framing::Wiring::EightBit) {
		board_.WriteController(what.rs, what.value, at, what.transfer == Transfer::Nibble);
		return;
	}
	board_.WriteControllerNibbles(what.rs, what.value, at);
}

std::optional<hd44780::Instant> SerialAdapter::NextDue() const
{
	if (queue_.empty())
		return std::nullopt;
	return std::max(queue_.front().notBefore, board_.ControllerBusyUntil());
}

} // namespace vboard
