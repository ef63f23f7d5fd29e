#include "host_pacing.h"

#include <algorithm>

#include "link/precise_wait.h"

namespace brantor {

using Clock = std::chrono::steady_clock;

void HostPacing::Prepare(const board_os::Connection &link, std::chrono::milliseconds limit)
{
	waitingReceives_ = board_os::UseWaitingReceives(link, limit);
	spinningReceives_ = board_os::SupportsReceiveMode(board_os::ReceiveMode::Spinning);
}

wire::RequestTiming HostPacing::Stamp()
{
	sentAt_ = Clock::now();
	return {static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(sentAt_.time_since_epoch()).count())};
}

board_os::IoStatus HostPacing::Receive(const board_os::Connection &link, uint8_t *free, std::size_t room,
                                       board_os::Deadline deadline, bool first, std::size_t &received)
{
	if (!first)
		return board_os::Receive(link, free, room, deadline, received);
	const Clock::time_point lookUntil = sentAt_ < boardAwakeUntil_ ? sentAt_ + kAwakeReplyWithin : sentAt_;
	if (spinningReceives_ && Clock::now() < lookUntil) {
		const auto status = board_os::Receive(link, free, room, lookUntil, received, board_os::ReceiveMode::Spinning);
		if (status != board_os::IoStatus::Timeout)
			return status;
	}
	return board_os::Receive(link, free, room, deadline, received,
	                         waitingReceives_ ? board_os::ReceiveMode::Waiting : board_os::ReceiveMode::Available);
}

// The board replies as soon as it has run a command and says when the
// command's last effect is due; the call returns then, as it would once a
// real board had answered. Waiting here rather than on the board lets the
// time either side takes to wake up pass within the controller's own.
bool HostPacing::AwaitDue(const wire::ReplyTiming &timing, board_os::Deadline deadline)
{
	const auto now = Clock::now();
	const board_os::Deadline due =
	    timing.dueAt == 0
	        ? now
	        : board_os::Deadline(std::chrono::nanoseconds(static_cast<int64_t>(std::min<uint64_t>(timing.dueAt, INT64_MAX))));
	if (due > deadline) {
		board_os::WaitUntil(deadline);
		return false;
	}
	boardAwakeUntil_ = std::max(due, now) + std::chrono::microseconds(timing.awakeUs);
	board_os::WaitUntil(due);
	return true;
}

} // namespace brantor
