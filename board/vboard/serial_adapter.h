// The board's serial display adapter: bytes from the line are decoded
// (SerialDecoder), queued, and written straight to the controller at its own
// pace: each when the controller is ready for it (its busy flag would read
// 0) and not before it came in, never ahead of the board's time. No module
// runs in between, so the adapter needs no host and holds no ATF state.
//
// The line hands over at most Room() bytes at a time; while the queue is
// full it takes nothing and the line's own buffer fills up, so no byte the
// line accepted is ever dropped. While a host holds the board the bytes are
// refused: read, counted and dropped, still decoded so that the framing
// stays in step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>

#include "board.h"
#include "serial_decoder.h"

namespace vboard {

// The adapter as `vboard show --json` reports it.
struct SerialStatus {
	std::string path;   // the link LCDd is pointed at
	std::string device; // the pseudo-terminal it names
	bool open = false;  // a peer has it open
	uint64_t bytesTaken = 0;
	uint64_t bytesRefused = 0;
	std::size_t queued = 0; // decoded bytes waiting for the controller
};

class SerialAdapter {
public:
	static constexpr std::size_t kQueueLimit = 4096;

	explicit SerialAdapter(Board &board) : board_(board) {}

	// How many bytes the line may hand over now.
	std::size_t Room() const { return kQueueLimit - queue_.size(); }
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
	struct Pending {
		SerialByte what;
		hd44780::Instant cameAt;
	};

	Board &board_;
	SerialDecoder decoder_;
	std::deque<Pending> queue_;
	uint64_t taken_ = 0;
	uint64_t refused_ = 0;
};

} // namespace vboard
