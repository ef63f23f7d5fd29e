#include "lobby.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include "link/wire.h"

namespace vboard {

Lobby::Lobby(board_os::EventPoll &poll, uint64_t tagBit, std::size_t capacity, std::chrono::milliseconds limit)
    : poll_(poll), tagBit_(tagBit), limit_(limit), entries_(capacity)
{
}

uint64_t Lobby::Tag(std::size_t slot) const { return (uint64_t{entries_[slot].generation} << 32) | tagBit_ | slot; }

std::optional<Lobby::Arrival> Lobby::Look(const board_os::Fd &fd)
{
	pollfd p{fd.Get(), POLLIN | POLLRDHUP, 0};
	if (::poll(&p, 1, 0) < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
		return std::nullopt; // a host that has gone cannot read a reply
	int available = 0;
	if (::ioctl(fd.Get(), FIONREAD, &available) != 0)
		return std::nullopt;
	Arrival arrival = available == 0 ? Arrival::Nothing : Arrival::Begun;
	uint8_t prefix[wire::kLengthSize];
	if (static_cast<std::size_t>(available) >= sizeof prefix) {
		if (::recv(fd.Get(), prefix, sizeof prefix, MSG_PEEK | MSG_DONTWAIT) != static_cast<ssize_t>(sizeof prefix))
			return std::nullopt;
		const auto length = wire::PayloadLength(prefix);
		if (!length)
			return std::nullopt;
		if (static_cast<std::size_t>(available) >= sizeof prefix + *length)
			arrival = Arrival::Request;
	}
	// One that stopped sending before a whole request never sends one.
	if ((p.revents & POLLRDHUP) != 0 && arrival != Arrival::Request)
		return std::nullopt;
	return arrival;
}

void Lobby::Enter(board_os::Fd fd, Clock::time_point now)
{
	const auto arrival = Look(fd);
	if (!arrival)
		return;
	std::size_t slot = 0;
	while (slot < entries_.size() && entries_[slot].fd.Valid())
		++slot;
	if (slot == entries_.size()) {
		slot = Pick(false);
		if (slot == entries_.size())
			return;
		if (entries_[slot].arrival > *arrival || entries_[slot].arrival == Arrival::Request)
			return; // closed at once: the lobby has no place for it
		Drop(slot);
	}
	Entry &entry = entries_[slot];
	entry.fd = std::move(fd);
	entry.arrival = *arrival;
	entry.since = now;
	++waiting_;
	poll_.WatchArrivals(entry.fd, Tag(slot));
}

void Lobby::Changed(uint64_t tag)
{
	const std::size_t slot = tag & 0xFFFFFFFFu & ~tagBit_;
	if (slot >= entries_.size() || Tag(slot) != tag || !entries_[slot].fd.Valid())
		return; // taken or dropped earlier
	if (const auto arrival = Look(entries_[slot].fd))
		entries_[slot].arrival = *arrival;
	else
		Drop(slot);
}

std::size_t Lobby::Pick(bool first) const
{
	std::size_t chosen = entries_.size();
	for (std::size_t slot = 0; slot < entries_.size(); ++slot) {
		const Entry &entry = entries_[slot];
		if (!entry.fd.Valid())
			continue;
		if (chosen == entries_.size()) {
			chosen = slot;
			continue;
		}
		// Oldest first within a kind, either way.
		const Entry &best = entries_[chosen];
		const bool before = entry.arrival != best.arrival ? (entry.arrival > best.arrival) == first : entry.since < best.since;
		if (before)
			chosen = slot;
	}
	return chosen;
}

// Looked at once more: one that has gone since it was last looked at would
// take a place in the table, and a request of it (an open, say) a turn.
board_os::Fd Lobby::Take()
{
	for (;;) {
		const std::size_t slot = Pick(true);
		if (slot == entries_.size())
			return {};
		if (Look(entries_[slot].fd))
			return Remove(slot);
		Drop(slot);
	}
}

board_os::Fd Lobby::Remove(std::size_t slot)
{
	Entry &entry = entries_[slot];
	poll_.Forget(entry.fd);
	++entry.generation;
	--waiting_;
	return std::move(entry.fd);
}

void Lobby::Drop(std::size_t slot) { const board_os::Fd gone = Remove(slot); }

void Lobby::Expire(Clock::time_point now)
{
	for (std::size_t slot = 0; slot < entries_.size(); ++slot)
		if (entries_[slot].fd.Valid() && now - entries_[slot].since >= limit_)
			Drop(slot);
}

std::optional<Lobby::Clock::time_point> Lobby::NextDeadline() const
{
	std::optional<Clock::time_point> next;
	for (const Entry &entry : entries_)
		if (entry.fd.Valid() && (!next || entry.since + limit_ < *next))
			next = entry.since + limit_;
	return next;
}

bool Lobby::DropLast()
{
	if (Empty())
		return false;
	Drop(Pick(false));
	return true;
}

} // namespace vboard
