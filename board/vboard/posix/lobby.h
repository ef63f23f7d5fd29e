// The connections the socket server has taken off its listen queue but not
// yet into the peer table: the queue is drained at once, so that a host's
// connection never waits behind a crowd, and the lobby hands out first
// those that have sent a whole request, then those that began one, then
// the silent, oldest first. What it cannot keep is closed at once (a host
// whose connection the board closes before answering connects again).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "event_poll.h"
#include "link/posix/unix_socket.h"

namespace vboard {

class Lobby {
public:
	using Clock = std::chrono::steady_clock;

	// Event tags `tagBit | slot` in the low half, the slot's generation in
	// the high half; `limit`: how long a connection may wait here.
	Lobby(board_os::EventPoll &poll, uint64_t tagBit, std::size_t capacity, std::chrono::milliseconds limit);

	// A connection just accepted. Dropped at once when it has gone or sent a
	// length prefix no frame may have. In a full lobby it takes the place
	// of the one waiting longest of those that have sent less or as much
	// but no whole request (a host's connection may be taken before its
	// request is in, which comes a moment later); else it is dropped.
	void Enter(board_os::Fd fd, Clock::time_point now);
	// Whether `tag` is one of the lobby's; Changed() looks again at what the
	// connection has sent (the lobby watches for new bytes only).
	bool Owns(uint64_t tag) const { return (tag & tagBit_) != 0 && (tag & 0xFFFFFFFFu) != 0xFFFFFFFFu; }
	void Changed(uint64_t tag);

	bool Empty() const { return waiting_ == 0; }
	// The connection to admit next; invalid when none is left.
	board_os::Fd Take();

	// Closes those that have waited longer than the limit; when the next
	// will have.
	void Expire(Clock::time_point now);
	std::optional<Clock::time_point> NextDeadline() const;
	// Closes the one dropped first, to free a descriptor; false when empty.
	bool DropLast();

private:
	enum class Arrival { Nothing, Begun, Request }; // what a connection has sent so far
	struct Entry {
		board_os::Fd fd;
		uint32_t generation = 0;
		Arrival arrival = Arrival::Nothing;
		Clock::time_point since{};
	};

	// What the connection has sent, looked at without taking it; nothing
	// when it has gone or its prefix announces too much.
	static std::optional<Arrival> Look(const board_os::Fd &fd);
	uint64_t Tag(std::size_t slot) const;
	// The entry handed out first (`first`: most sent, then oldest) or
	// dropped first (!`first`: least sent, then oldest); the slot count
	// when there is none.
	std::size_t Pick(bool first) const;
	board_os::Fd Remove(std::size_t slot);
	void Drop(std::size_t slot);

	board_os::EventPoll &poll_;
	uint64_t tagBit_;
	std::chrono::milliseconds limit_;
	std::vector<Entry> entries_;
	std::size_t waiting_ = 0;
};

} // namespace vboard
