/*
 * Decides how the server waits between turns: ExpectHolder sizes the polling window after a
 * holder's command, and WaitForTurn looks with a zero timeout while the service polls, else sleeps
 * until the nearest limit.
 */
#include "holder_poll.h"

#include <algorithm>

#include "link/yield_cpu.h"

namespace vboard {
namespace {

// Until the service's next deadline, rounded up to whole milliseconds, or
// the transport's own limit when that is sooner; -1 when neither has one.
int TimeoutMs(const PeerService &service, int own)
{
	const auto deadline = service.NextDeadline();
	if (!deadline)
		return own;
	// Rounding up keeps the sleep from ending early: 0.3 ms left becomes 1, where rounding down
	// would give 0 and wake before the deadline.
	const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - ServiceClock::now()).count();
	const int serviceMs = left < 0 ? 0 : static_cast<int>(left);
	return own < 0 ? serviceMs : std::min(serviceMs, own);
}

} // namespace

HolderPoll ExpectHolder(hd44780::Duration busyFor, hd44780::Duration dueIn, std::chrono::microseconds ahead,
                        std::chrono::microseconds after)
{
	if (busyFor <= -after || busyFor > ahead)
		return {};
	const auto busy = std::max<hd44780::Duration>(busyFor, hd44780::Duration::zero());
	// With busy 40, dueIn 30 and after 100 microseconds this is 110; capping dueIn at busy keeps
	// it from falling below after.
	const auto awake = busy + after - std::min<hd44780::Duration>(dueIn, busy);
	return {std::chrono::duration_cast<ServiceClock::duration>(busy) + after,
	        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(awake).count())};
}

void WaitForTurn(const PeerService &service, bool more, const TransportWait &wait, const TransportTimeout &ownTimeoutMs)
{
	for (;;) {
		const bool polling = service.Polling(ServiceClock::now());
		const bool came = wait(more || polling ? 0 : TimeoutMs(service, ownTimeoutMs ? ownTimeoutMs() : -1));
		if (came || more || !polling)
			return;
		board_os::YieldCpu();
	}
}

} // namespace vboard
