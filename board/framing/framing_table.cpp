// The framings of LCDproc's hd44780 driver (server/drivers/hd44780-serial.h,
// as Debian's LCDd 0.5.9 has them), in LCDd's order.
#include <algorithm>
#include <array>
#include <cctype>

#include "framing.h"

namespace framing {
namespace {

using std::chrono::milliseconds;

// clang-format off
constexpr std::array kFramings = {
	//        name             instr  data   min   max  displays unsendable wiring       baud  pause            preInit  Besc   Bon   Boff   end
	Framing{"picanlcd",        0x11,  0x12, 0x00, 0x1F, 1,       0,         Wiring::EightBit, 9600, milliseconds(0),  0,    0,    0,    0,    0,
	        "LCDd 0.5.9 sends the display number (0x00 or 0x01) instead of the data escape 0x12 before each data byte 0x00-0x1F"},
	Framing{"lcdserializer",   0xFE,  0,    0,    0,    1,       '?',       Wiring::EightBit, 9600, milliseconds(0),  0,    0,    0,    0,    0,    {}},
	Framing{"los-panel",       0xFE,  0,    0,    0,    1,       '?',       Wiring::FourBit,  9600, milliseconds(0),  0,    0xFD, 0xFF, 0x00, 0,    {}},
	Framing{"vdr-lcd",         0xFE,  0,    0,    0,    1,       '?',       Wiring::FourBit,  9600, milliseconds(0),  0,    0,    0,    0,    0,    {}},
	Framing{"vdr-wakeup",      0xC0,  0xC4, 0xC0, 0xCF, 4,       0,         Wiring::FourBit,  9600, milliseconds(0),  0,    0,    0xC8, 0xC9, 0xCF, {}},
	Framing{"pertelian",       0xFE,  0,    0,    0,    1,       '?',       Wiring::EightBit, 9600, milliseconds(0),  0,    0xFE, 0x03, 0x02, 0,    {}},
	Framing{"ezio",            0xFE,  0,    0,    0,    1,       '?',       Wiring::FourBit,  2400, milliseconds(40), 0x28, 0,    0,    0,    0,    {}},
};
// clang-format on

bool SameName(std::string_view a, std::string_view b)
{
	// The ranges' lengths count too, so a mere prefix of a name does not match.
	return std::ranges::equal(a, b, [](char x, char y) {
		// The casts keep a negative char away from std::tolower, whose behaviour is undefined for
		// it.
		return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
	});
}

} // namespace

// The view and the pointers from Find refer to the static table, so they stay valid for the whole
// program.
std::span<const Framing> All() { return kFramings; }

// Finds a framing with an lcddFault as well; a caller that must not serve one has to look at that
// field itself.
const Framing *Find(std::string_view name)
{
	for (const Framing &framing : kFramings)
		if (SameName(framing.name, name))
			return &framing;
	return nullptr;
}

// Dereferenced without a test, so the table must keep a row named kDefaultName.
const Framing &Default() { return *Find(kDefaultName); }

std::string Names()
{
	std::string names;
	for (const Framing &framing : kFramings) {
		if (!framing.lcddFault.empty())
			continue;
		// Tests the text rather than the row's position: picanlcd, the first row, is skipped for
		// its fault, and the list still starts with "lcdserializer" and no comma.
		if (!names.empty())
			names += ", ";
		names += framing.name;
	}
	return names;
}

} // namespace framing
