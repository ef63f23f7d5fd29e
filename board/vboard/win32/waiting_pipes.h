// Connected pipes that the table has no room for yet. A pipe has no listen
// queue: the server takes connected instances off the listener as they
// come, so that instances are offered again, and keeps them here. The best
// goes first: one whose client has sent a whole well-formed request (a
// host's first), then one that has begun a request, then one that has sent
// nothing; in the order they came among equals. However many come, there
// is room for a host: past the limit, the oldest that has sent nothing is
// closed at once, else the oldest that has only begun.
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

	// The best waiting pipe, taken out, and what its client has sent; invalid
	// when none is left (those gone meanwhile are dropped).
	board_os::Connection TakeBest(Readiness &readiness);
	// A pipe taken that could not be admitted after all: first again.
	void PutBack(board_os::Connection pipe, Readiness readiness);

private:
	struct Entry {
		board_os::Connection pipe;
		Readiness known;
	};
	// What the client of `pipe` has sent so far; false when it is gone.
	bool Look(const board_os::Connection &pipe, Readiness &readiness);
	// Looks again at those not known to have sent a request, at most once a
	// while: each look is a trip into the system that the holder's next
	// request would wait behind.
	void Refresh();
	void DropOne();

	std::list<Entry> entries_;
	std::chrono::steady_clock::time_point nextRefresh_{};
	wire::Request request_; // reused by each look
};

} // namespace vboard
