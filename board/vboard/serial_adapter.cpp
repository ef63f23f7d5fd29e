/*
 * Decodes line bytes into a first-in, first-out queue stamped with their arrival, which Drain()
 * empties up to the given time.
 */
#include "serial_adapter.h"

#include <algorithm>

namespace vboard {

void SerialAdapter::Take(std::span<const uint8_t> bytes, bool refused, hd44780::Instant now)
{
	if (refused) {
		refused_ += bytes.size();
		decoder_.Feed(bytes, [](const SerialByte &) {});
		return;
	}
	taken_ += bytes.size();
	decoder_.Feed(bytes, [this, now](const SerialByte &what) { queue_.push_back({what, now}); });
}

void SerialAdapter::Drain(hd44780::Instant now)
{
	while (const auto due = NextDue()) {
		if (*due > now)
			return;
		// Written as of its due time, not `now`, so a late call does not shift the byte; NextDue()
		// then reads the busy time afresh for the next one.
		board_.WriteController(queue_.front().what.rs, queue_.front().what.byte, *due);
		queue_.pop_front();
	}
}

std::optional<hd44780::Instant> SerialAdapter::NextDue() const
{
	if (queue_.empty())
		return std::nullopt;
	return std::max(queue_.front().cameAt, board_.ControllerBusyUntil());
}

} // namespace vboard
