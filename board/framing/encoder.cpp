/*
 * Turns one instruction or data byte into the one or two bytes that go on the line. The functions
 * keep no state: the Framing passed in decides about escapes, replacements and wiring.
 */
#include "encoder.h"

namespace framing {
namespace {

constexpr uint8_t kFunctionSet = 0x20;
constexpr uint8_t kFunctionSetMask = 0xE0;
constexpr uint8_t kDataLength8 = 0x10;

bool InDataEscapeRange(const Framing &framing, uint8_t data)
{
	return framing.dataEscape != 0 && data >= framing.dataEscapeMin && data <= framing.dataEscapeMax;
}

// A bare data byte the adapter would take for a code of its own.
bool Unsendable(const Framing &framing, uint8_t data)
{
	// Tested first, since a byte sent behind the data escape can equal the instruction escape:
	// vdr-wakeup sends 0xC0 as 0xC4 0xC0.
	if (InDataEscapeRange(framing, data))
		return false;
	return data == framing.instructionEscape || (framing.backlightEscape != 0 && data == framing.backlightEscape);
}

} // namespace

uint8_t DataAsSent(const Framing &framing, uint8_t data) { return Unsendable(framing, data) ? framing.unsendable : data; }

uint8_t InstructionForWiring(const Framing &framing, uint8_t instruction)
{
	const bool functionSet = (instruction & kFunctionSetMask) == kFunctionSet;
	// Only a function set carries DL: 0x38 & 0xE0 is 0x20, so 0x38 goes out as 0x28, while 0x80
	// stays as it is.
	if (framing.wiring == Wiring::FourBit && functionSet)
		return static_cast<uint8_t>(instruction & ~kDataLength8);
	return instruction;
}

Encoded EncodeInstruction(const Framing &framing, uint8_t instruction)
{
	return {{framing.instructionEscape, InstructionForWiring(framing, instruction)}, 2};
}

Encoded EncodeData(const Framing &framing, uint8_t data)
{
	if (InDataEscapeRange(framing, data))
		return {{framing.dataEscape, data}, 2};
	return {{DataAsSent(framing, data), 0}, 1};
}

} // namespace framing
