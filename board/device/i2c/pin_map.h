// Which expander pin drives which pin of the display: the wiring of a
// backpack, by name.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace i2c {

struct PinMap {
	uint8_t rs; // port bit masks
	uint8_t rw;
	uint8_t e;
	uint8_t backlight;
	bool backlightActiveLow;  // 0 lights it
	std::array<uint8_t, 4> d; // D4, D5, D6, D7

	uint8_t DataMask() const { return static_cast<uint8_t>(d[0] | d[1] | d[2] | d[3]); }
	// The port bits that put `nibble` (bits 3..0 for D7..D4) on D7..D4.
	uint8_t DataBits(uint8_t nibble) const;
	// The nibble D7..D4 carry in port byte `port`.
	uint8_t NibbleOf(uint8_t port) const;
	// The backlight bit as it is with the light on.
	uint8_t BacklightOn() const { return backlightActiveLow ? 0 : backlight; }
};

// The common backpack: P0 RS, P1 RW, P2 E, P3 backlight (1 on), P4..P7 D4..D7.
inline constexpr PinMap kBackpackWiring{0x01, 0x02, 0x04, 0x08, false, {0x10, 0x20, 0x40, 0x80}};
// LCDproc's i2c circuit: P0..P3 D4..D7, P4 RS, P5 RW, P6 E, P7 backlight (0 on).
inline constexpr PinMap kLcdprocWiring{0x10, 0x20, 0x40, 0x80, true, {0x01, 0x02, 0x04, 0x08}};

// "backpack" (the default) or "lcdproc".
std::optional<PinMap> WiringNamed(std::string_view name);
inline constexpr std::string_view kDefaultWiring = "backpack";

} // namespace i2c
