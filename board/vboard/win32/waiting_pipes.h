// Connected pipes that the table has no room for yet. A pipe has no listen
// queue: the server takes connected instances off the listener as they
// come, so that instances are offered again, and keeps them here. The best
// goes first: one whose client has sent a whole well-formed request (a
// host's first), then one that has begun a request, then one that has sent
// nothing; in the order they came among equals. However many come, there
// is room for a host: past the limit, the oldest that has sent nothing is
// closed at once, else the oldest that has only begun. (While the limit is
// reached, the server takes connections only off its admission pipe.)
#pragma once

#include <chrono>
#include <cstddef>
#include <list>

#include "link/transport.h"
#include "link/wire.h"

namespace vboard {

class WaitingPipes {
public:
	enum class Readiness { Silent, Begun, Ready };

	// How many wait at most; beyond kMaxWaiting only clients that have sent a
	// whole request, up to kMaxReady.
	static constexpr std::size_t kMaxWaiting = 64;
	static constexpr std::size_t kMaxReady = 256;

	// A pipe just connected; a client gone already is dropped.
	void Add(board_os::Connection pipe);
	bool Empty() const { return entries_.empty(); }
	std::size_t Size() const { return entries_.size(); }

	// Looks again at those that had sent nothing when they came, lately
	// (a host sends its request right after connecting), at most once a
	// while: each look is a trip into the system that the holder's next
	// request would wait behind. Those gone meanwhile are dropped.
	void Refresh();
	// What the best waiting pipe's client was last seen to have sent.
	Readiness BestKnown() const;
	// The best waiting pipe, taken out, and what its client has sent (after
	// a Refresh); invalid when none is left.
	board_os::Connection TakeBest(Readiness &readiness);

private:
	struct Entry {
		board_os::Connection pipe;
		Readiness known;
		std::chrono::steady_clock::time_point came;
	};
	// What the client of `pipe` has sent so far; false when it is gone.
	bool Look(const board_os::Connection &pipe, Readiness &readiness);
	void DropOne();

	std::list<Entry> entries_;
	std::chrono::steady_clock::time_point nextRefresh_{};
	wire::Request request_; // reused by each look
};

} // namespace vboard
