// The serial adapter's framing (LCDproc's "lcdserializer"): 0xFE makes the
// next byte an instruction; every other byte is data for the display. The
// pair may be split across reads, so the decoder keeps whether a 0xFE is
// waiting for its instruction.
#pragma once

#include <cstdint>
#include <span>

#include "hd44780/controller.h"

namespace vboard {

inline constexpr uint8_t kSerialInstructionPrefix = 0xFE;

struct SerialByte {
	hd44780::Register rs;
	uint8_t byte;
	bool operator==(const SerialByte &) const = default;
};

class SerialDecoder {
public:
	// Calls `sink(SerialByte)` for each byte for the controller in `bytes`.
	template <typename Sink>
	void Feed(std::span<const uint8_t> bytes, Sink &&sink)
	{
		for (const uint8_t byte : bytes) {
			if (instructionNext_) {
				instructionNext_ = false;
				sink(SerialByte{hd44780::Register::Instruction, byte});
			} else if (byte == kSerialInstructionPrefix) {
				instructionNext_ = true;
			} else {
				sink(SerialByte{hd44780::Register::Data, byte});
			}
		}
	}

private:
	bool instructionNext_ = false;
};

} // namespace vboard
