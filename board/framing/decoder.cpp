#include "decoder.h"

namespace framing {
namespace {

bool IsDataEscape(const Framing &framing, uint8_t byte)
{
	return framing.dataEscape != 0 && byte >= framing.dataEscape && byte < framing.dataEscape + framing.dataEscapeDisplays;
}

// A bare backlight code (an adapter whose backlight has no escape).
std::optional<Decoded> BareBacklight(const Framing &framing, uint8_t byte)
{
	if (framing.backlightEscape != 0 || framing.backlightOn == framing.backlightOff)
		return std::nullopt;
	if (byte == framing.backlightOn)
		return Decoded{Decoded::Kind::BacklightOn, 0};
	if (byte == framing.backlightOff)
		return Decoded{Decoded::Kind::BacklightOff, 0};
	return std::nullopt;
}

} // namespace

std::optional<Decoded> Decoder::Feed(uint8_t byte)
{
	switch (state_) {
	case State::Instruction: state_ = State::Idle; return Decoded{Decoded::Kind::Instruction, byte};
	case State::Data: state_ = State::Idle; return Decoded{Decoded::Kind::Data, byte};
	case State::Backlight: return FeedBacklight(byte);
	case State::Idle: break;
	}
	return FeedIdle(byte);
}

std::optional<Decoded> Decoder::FeedIdle(uint8_t byte)
{
	const Framing &framing = *framing_;
	if (byte == framing.instructionEscape) {
		state_ = State::Instruction;
		return std::nullopt;
	}
	if (IsDataEscape(framing, byte)) {
		state_ = State::Data;
		return std::nullopt;
	}
	// An escape equal to the instruction escape (pertelian) was taken above:
	// its codes reach the controller as instructions.
	if (framing.backlightEscape != 0 && byte == framing.backlightEscape) {
		state_ = State::Backlight;
		return std::nullopt;
	}
	if (const auto backlight = BareBacklight(framing, byte))
		return backlight;
	if (framing.endCode != 0 && byte == framing.endCode)
		return Decoded{Decoded::Kind::End, 0};
	return Decoded{Decoded::Kind::Data, byte};
}

std::optional<Decoded> Decoder::FeedBacklight(uint8_t byte)
{
	state_ = State::Idle;
	// Any code but "off" lights it (LCDd's adjustable backlights send a level).
	return Decoded{byte == framing_->backlightOff ? Decoded::Kind::BacklightOff : Decoded::Kind::BacklightOn, 0};
}

} // namespace framing
