/*
 * Wraps one epoll instance: callers register descriptors under a 64-bit tag, and Wait translates
 * the kernel's events into Event records carrying that tag. Both arrays are members reused by each
 * Wait, so a returned span is overwritten by the next.
 */
#include "event_poll.h"

namespace board_os {
namespace {

epoll_event Interest(uint64_t tag, bool readable, bool writable)
{
	epoll_event e{};
	// With both flags false the mask is 0, yet epoll still reports EPOLLHUP and EPOLLERR;
	// SerialPort watches for a hang-up alone this way.
	e.events = (readable ? EPOLLIN : 0u) | (writable ? EPOLLOUT : 0u);
	e.data.u64 = tag;
	return e;
}

} // namespace

EventPoll::EventPoll() : epoll_(::epoll_create1(EPOLL_CLOEXEC)) {}

bool EventPoll::Watch(const Fd &fd, uint64_t tag, bool readable, bool writable)
{
	epoll_event e = Interest(tag, readable, writable);
	return ::epoll_ctl(epoll_.Get(), EPOLL_CTL_ADD, fd.Get(), &e) == 0;
}

bool EventPoll::WatchArrivals(const Fd &fd, uint64_t tag)
{
	epoll_event e{};
	e.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
	e.data.u64 = tag;
	return ::epoll_ctl(epoll_.Get(), EPOLL_CTL_ADD, fd.Get(), &e) == 0;
}

bool EventPoll::Change(const Fd &fd, uint64_t tag, bool readable, bool writable)
{
	epoll_event e = Interest(tag, readable, writable);
	return ::epoll_ctl(epoll_.Get(), EPOLL_CTL_MOD, fd.Get(), &e) == 0;
}

void EventPoll::Forget(const Fd &fd) { ::epoll_ctl(epoll_.Get(), EPOLL_CTL_DEL, fd.Get(), nullptr); }

std::span<const EventPoll::Event> EventPoll::Wait(int timeoutMs)
{
	// At most 64 events come back per call; further ready descriptors are left for later waits.
	const int n = ::epoll_wait(epoll_.Get(), raw_.data(), static_cast<int>(raw_.size()), timeoutMs);
	if (n <= 0)
		return {}; // timeout, or EINTR
	for (int i = 0; i < n; ++i) {
		const epoll_event &e = raw_[static_cast<std::size_t>(i)];
		// EPOLLRDHUP alone leaves all three flags false, but the event still carries its tag.
		events_[static_cast<std::size_t>(i)] = {e.data.u64, (e.events & EPOLLIN) != 0, (e.events & EPOLLOUT) != 0,
		                                        (e.events & (EPOLLHUP | EPOLLERR)) != 0};
	}
	return {events_.data(), static_cast<std::size_t>(n)};
}

} // namespace board_os
