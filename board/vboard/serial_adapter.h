// The board's serial display adapter: bytes from the line are decoded as
// the adapter's framing says (framing::Decoder), queued, and written
// straight to the controller at its own pace: each when the controller is
// ready for it (its busy flag would read 0) and not before it came in,
// never ahead of the board's time. No module runs in between, so the
// adapter needs no host and holds no ATF state. An adapter wired four bits
// writes each byte as two nibbles, high first, after its own start-up by
// instruction (which brings the controller to 4-bit mode from any state);
// an 8-bit one brings a controller left in 4-bit mode back to 8 bits.
//
// The line hands over at most Room() bytes at a time; while the queue is
// full it takes nothing and the line's own buffer fills up, so no byte the
// line accepted is ever dropped. While a host holds the board the bytes are
// refused: read, counted and dropped, still decoded so that the framing
// stays in step. Each peer of the line starts with a fresh decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>

#include "board.h"
#include "decoder.h"

namespace vboard {

// The adapter as `vboard show --json` reports it.
struct SerialStatus {
	std::string path;    // the link LCDd is pointed at
	std::string device;  // the pseudo-terminal it names
	std::string framing; // as LCDd's ConnectionType
	bool open = false;   // a peer has it open
	uint64_t bytesTaken = 0;
	uint64_t bytesRefused = 0;
	std::size_t queued = 0; // decoded bytes waiting for the controller
};

class SerialAdapter {
public:
	static constexpr std::size_t kQueueLimit = 4096;

	SerialAdapter(Board &board, const framing::Framing &framing) : board_(board), decoder_(framing) {}

	const framing::Framing &Framing() const { return decoder_.Of(); }
	// A new peer on the line: the decoder starts afresh, and before the
	// first byte taken from it the adapter brings the controller to its
	// wiring's bus (never while a host holds the board).
	void NewPeer();
	// How many bytes the line may hand over now.
	std::size_t Room() const { return kQueueLimit - std::min(kQueueLimit, queue_.size()); }
	// Bytes from the line, come in by `now`: queued, or counted and dropped
	// when `refused`. At most Room() of them unless refused.
	void Take(std::span<const uint8_t> bytes, bool refused, hd44780::Instant now);
	// Writes every queued byte whose turn has come by `now`.
	void Drain(hd44780::Instant now);
	// When the next queued byte is due; nothing when none waits.
	std::optional<hd44780::Instant> NextDue() const;

	bool Idle() const { return queue_.empty(); }
	uint64_t BytesTaken() const { return taken_; }
	uint64_t BytesRefused() const { return refused_; }
	std::size_t Queued() const { return queue_.size(); }

private:
	enum class Transfer : uint8_t { Byte, Nibble }; // a byte as the wiring takes it, or one start-up nibble
	struct Pending {
		hd44780::Register rs;
		uint8_t value;
		Transfer transfer;
		hd44780::Instant notBefore;
	};

	void QueueStartup(hd44780::Instant now);
	void Write(const Pending &what, hd44780::Instant at);

	Board &board_;
	framing::Decoder decoder_;
	std::deque<Pending> queue_;
	uint64_t taken_ = 0;
	uint64_t refused_ = 0;
	bool startupDue_ = true;
};

} // namespace vboard
