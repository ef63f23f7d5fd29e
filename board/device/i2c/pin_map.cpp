/*
 * Translates between a display nibble and port bits by walking the wiring's four data masks,
 * lowest bit first.
 */
#include "pin_map.h"

namespace i2c {

// Nibble 0xA has bits 1 and 3 set: 0xA0 with kBackpackWiring, 0x0A with kLcdprocWiring.
uint8_t PinMap::DataBits(uint8_t nibble) const
{
	uint8_t bits = 0;
	for (unsigned i = 0; i < d.size(); ++i)
		if (nibble & (1u << i))
			bits |= d[i];
	return bits;
}

uint8_t PinMap::NibbleOf(uint8_t port) const
{
	uint8_t nibble = 0;
	for (unsigned i = 0; i < d.size(); ++i)
		if (port & d[i])
			nibble |= static_cast<uint8_t>(1u << i);
	return nibble;
}

std::optional<PinMap> WiringNamed(std::string_view name)
{
	if (name == "backpack")
		return kBackpackWiring;
	if (name == "lcdproc")
		return kLcdprocWiring;
	return std::nullopt;
}

} // namespace i2c
