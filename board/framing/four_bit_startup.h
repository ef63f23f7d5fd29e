// The start-up of a controller wired four bits.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

namespace framing {

// What a 4-bit adapter does before it passes any byte on (the data sheet's
// initialisation by instruction, which works from any state): nibble 3
// three times with its waits, then nibble 2; each on D7-D4.
struct StartupNibble {
	uint8_t nibble;
	std::chrono::microseconds waitAfter;
};
std::span<const StartupNibble> FourBitStartup();

} // namespace framing
