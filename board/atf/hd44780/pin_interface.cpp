/*
 * Turns pin levels into bus cycles by comparing E with its previous level, so repeated calls with
 * E unchanged start no new cycle.
 */
#include "pin_interface.h"

namespace hd44780 {

void PinInterface::Set(const PinLevels &pins, Instant now)
{
	const bool rising = pins.e && !pins_.e;
	const bool falling = !pins.e && pins_.e;
	pins_ = pins;
	if (rising) {
		cycleRs_ = pins.rs;
		cycleRead_ = pins.rw;
		if (cycleRead_)
			driven_ = controller_.Read(cycleRs_ ? Register::Data : Register::Instruction, now);
	}
	if (falling) {
		++cycles_;
		if (!cycleRead_)
			controller_.Write(cycleRs_ ? Register::Data : Register::Instruction, pins.data, now);
		driven_.reset();
	}
}

} // namespace hd44780
