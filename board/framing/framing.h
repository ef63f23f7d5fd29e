// Escape-framed serial adapters for HD44780 displays: the family LCDproc's
// LCDd drives with its hd44780 driver ("ConnectionType=" of that name). A
// small microcontroller on the adapter takes bytes from the serial line and
// writes them to the controller: an escape byte makes the next byte an
// instruction, every other byte is data (some adapters escape data in a
// range too). A 4-bit adapter wires the controller's D4-D7 only and passes
// each byte to it as two nibbles, high first.
//
// One table of framings for the simulated board's adapter and for the board
// library's serial boards; no platform code.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace framing {

enum class Wiring : uint8_t { EightBit, FourBit };

struct Framing {
	std::string_view name; // as LCDd's ConnectionType
	uint8_t instructionEscape;
	// A data byte in [dataEscapeMin, dataEscapeMax] goes after dataEscape.
	// Without a data escape (dataEscape == 0) a data byte equal to the
	// instruction escape cannot be sent: it becomes `unsendable`, as LCDd
	// sends it.
	uint8_t dataEscape;
	uint8_t dataEscapeMin;
	uint8_t dataEscapeMax;
	uint8_t dataEscapeDisplays; // dataEscape + display number, 0..n-1, for adapters of several controllers
	uint8_t unsendable;
	Wiring wiring;
	uint32_t defaultBaud;
	// The adapter needs this long after the escape and after the instruction.
	std::chrono::milliseconds instructionPause;
	// An instruction LCDd sends before its own start-up (0: none).
	uint8_t preInit;
	// Backlight: `backlightEscape` then `backlightOn`/`backlightOff`, or the
	// bare codes when there is no escape (0 for each: no backlight control).
	// When the escape equals the instruction escape the codes are
	// instructions to the adapter's controller too (home), which is harmless.
	uint8_t backlightEscape;
	uint8_t backlightOn;
	uint8_t backlightOff;
	uint8_t endCode; // sent as the peer closes (0: none)
	// A framing LCDd 0.5.9 sends wrongly: the board refuses to serve it.
	std::string_view lcddFault;
};

// Every framing, LCDd's order.
std::span<const Framing> All();
// The framing of `name` (as LCDd, case-insensitively); nothing for another.
const Framing *Find(std::string_view name);
inline constexpr std::string_view kDefaultName = "lcdserializer";
const Framing &Default();
// "lcdserializer, pertelian, ..." (the framings a board serves), for usage texts.
std::string Names();

} // namespace framing
