// The host's timing on one board link, in one place: the instant each
// request is stamped with, how its reply is received (looked for without
// sleeping while the board is awake, else awaited in the one call that
// receives) and the wait for the instant the reply says its command is done.
//
// Each reply says how long after it the board goes on looking for the next
// request without sleeping; a request sent within that window has its reply
// looked for so too, since waking from sleep would delay it. The waits end
// on time (link/precise_wait.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "link/transport.h"
#include "link/wire.h"

namespace brantor {

// A board that is awake answers within a few microseconds; this long the
// reply is looked for without sleeping before the receive waits for it.
inline constexpr std::chrono::microseconds kAwakeReplyWithin{30};

class HostPacing {
public:
	// Lets the link's receives wait in the one call that receives, each at
	// most `limit`, where the platform has such a call.
	void Prepare(const board_os::Connection &link, std::chrono::milliseconds limit);

	// The timing a request sent now carries; the reply received next is its.
	wire::RequestTiming Stamp();

	// Receives what has come of the reply, up to `room` bytes, until
	// `deadline`. Its first piece is looked for without sleeping while the
	// board is awake, then awaited.
	board_os::IoStatus Receive(const board_os::Connection &link, uint8_t *free, std::size_t room, board_os::Deadline deadline,
	                           bool first, std::size_t &received);

	// Waits until the instant the reply says its command is done, and notes
	// how long the board stays awake after it. False when that instant is
	// after `deadline`: the wait then ends at `deadline`.
	bool AwaitDue(const wire::ReplyTiming &timing, board_os::Deadline deadline);

private:
	bool waitingReceives_ = false;
	bool spinningReceives_ = false; // whether the platform looks without sleeping (SupportsReceiveMode)
	std::chrono::steady_clock::time_point sentAt_{};
	// Until when the board said it looks for the next request without
	// sleeping: a request sent before then has its reply looked for so too.
	std::chrono::steady_clock::time_point boardAwakeUntil_{};
};

} // namespace brantor
