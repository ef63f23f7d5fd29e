// What an escape-framed adapter makes of the bytes on its line.
#pragma once

#include <cstdint>
#include <optional>

#include "framing.h"

namespace framing {

// One event of the line as the adapter decodes it.
struct Decoded {
	enum class Kind : uint8_t { Instruction, Data, BacklightOn, BacklightOff, End };
	Kind kind;
	uint8_t byte; // for Instruction and Data
	bool operator==(const Decoded &) const = default;
};

// The adapter's decoder: a state machine over the line's bytes. An escape
// and the byte it announces may come in separate reads, so the state
// persists between Feed calls; Reset() starts afresh for a new peer.
class Decoder {
public:
	explicit Decoder(const Framing &framing) : framing_(&framing) {}

	// The event `byte` completes, if any.
	std::optional<Decoded> Feed(uint8_t byte);
	void Reset() { state_ = State::Idle; }
	bool Pending() const { return state_ != State::Idle; }
	const Framing &Of() const { return *framing_; }

private:
	enum class State : uint8_t { Idle, Instruction, Data, Backlight };
	std::optional<Decoded> FeedIdle(uint8_t byte);
	std::optional<Decoded> FeedBacklight(uint8_t byte);

	const Framing *framing_;
	State state_ = State::Idle;
};

} // namespace framing
