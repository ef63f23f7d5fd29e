// The boards file: which board number is which kind of board. One board a
// line, `#` starts a comment:
//
//   board N serial DEVICE [framing=NAME] [baud=N]
//   board N i2c DEVICE ADDRESS [wiring=NAME] [rw=yes|no]
//   board N virtual
//
// A board the file does not name is virtual board N. A file with a bad line
// opens no board it names: each bad line is kept with its number and why.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace boards {

enum class Kind { Virtual, Serial, I2c };

struct SerialBoard {
	std::string device;                    // a tty path on Linux, COMn on Windows
	std::string framing = "lcdserializer"; // a name of the framing table (board/framing)
	uint32_t baud = 0;                     // 0: the framing's own default
};

// An HD44780 behind a PCF8574 expander on an I2C bus (Linux only).
struct I2cBoard {
	std::string device;              // /dev/i2c-N
	uint8_t address = 0;             // 7-bit, 0x03..0x77
	std::string wiring = "backpack"; // the expander's pin map (kWirings)
	bool rw = true;                  // the backpack's RW pin is wired (reads are real)
};

struct BoardEntry {
	uint32_t number = 0;
	Kind kind = Kind::Virtual;
	unsigned line = 0;
	SerialBoard serial; // kind Serial
	I2cBoard i2c;       // kind I2c
};

struct BadLine {
	unsigned line = 0;
	std::string why;
	std::optional<uint32_t> board; // the number it names, when it has one
};

struct BoardsFile {
	std::vector<BoardEntry> boards; // the good lines, in file order
	std::vector<BadLine> bad;

	bool Good() const { return bad.empty(); }
	const BoardEntry *Find(uint32_t number) const;
	// Whether any line, good or bad, names board `number`.
	bool Names(uint32_t number) const;
};

// The expander pin maps a board may name: the common backpack's (P0 RS,
// P1 RW, P2 E, P3 backlight, P4-P7 D4-D7) and LCDproc's i2c wiring (P0-P3
// D4-D7, P4 RS, P5 RW, P6 E, P7 backlight).
inline constexpr const char *kWirings[] = {"backpack", "lcdproc"};
// The serial line rates a board may name.
inline constexpr uint32_t kBauds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// What the platform allows: its device names and whether it has I2C.
struct Platform {
	bool (*deviceNameOk)(const std::string &device);
	bool hasI2c;
	const char *serialDeviceForm; // for messages: "a path from /", "COMn"
};
const Platform &ThisPlatform();

// Parses the text of a boards file (any bytes: a line that is not what it
// should be is a bad line, never more).
BoardsFile Parse(std::span<const uint8_t> text, const Platform &platform = ThisPlatform());

} // namespace boards
