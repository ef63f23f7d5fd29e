// Waiting on many descriptors at once, with the watched set kept between
// waits (epoll): a loop changes it only when a descriptor's interest does.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <sys/epoll.h>

#include "link/posix/unix_socket.h"

namespace board_os {

class EventPoll {
public:
	struct Event {
		uint64_t tag = 0; // as given to Watch
		bool readable = false;
		bool writable = false;
		bool hungUp = false; // the other end closed, or an error is pending
	};

	EventPoll();
	bool Valid() const { return epoll_.Valid(); }

	// Starts watching `fd` (tagged `tag`) for the given readiness.
	bool Watch(const Fd &fd, uint64_t tag, bool readable, bool writable);
	// Starts watching `fd` for new bytes and for its other end closing:
	// one event each time, not as long as they are there (edge-triggered).
	bool WatchArrivals(const Fd &fd, uint64_t tag);
	// Changes what `fd` is watched for.
	bool Change(const Fd &fd, uint64_t tag, bool readable, bool writable);
	// Stops watching `fd` (before it is closed).
	void Forget(const Fd &fd);

	// Waits up to `timeoutMs` (negative: without limit) for events; empty on
	// timeout or interruption. Valid until the next Wait.
	std::span<const Event> Wait(int timeoutMs);

private:
	static constexpr std::size_t kBatch = 64;
	Fd epoll_;
	std::array<epoll_event, kBatch> raw_{};
	std::array<Event, kBatch> events_{};
};

} // namespace board_os
