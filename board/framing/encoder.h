// What a host sends to an escape-framed adapter.
#pragma once

#include <cstdint>
#include <span>

#include "framing.h"

namespace framing {

// The bytes a host sends for one instruction / one data byte. An adapter
// with 4-bit wiring keeps its controller in 4-bit mode, so a function set
// goes with DL cleared (as LCDd does for these adapters).
struct Encoded {
	uint8_t bytes[2];
	uint8_t size;
	// A view of the bytes; not of a temporary, which would be gone before the
	// view is read.
	std::span<const uint8_t> Bytes() const & { return {bytes, size}; }
	std::span<const uint8_t> Bytes() const && = delete;
};
Encoded EncodeInstruction(const Framing &framing, uint8_t instruction);
Encoded EncodeData(const Framing &framing, uint8_t data);
// The data byte the display gets when `data` is sent (unsendable ones replaced).
uint8_t DataAsSent(const Framing &framing, uint8_t data);
uint8_t InstructionForWiring(const Framing &framing, uint8_t instruction);

} // namespace framing
