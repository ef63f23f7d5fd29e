#include "waiting_pipes.h"

#include <windows.h>

#include <algorithm>
#include <array>

namespace vboard {
namespace {

using namespace std::chrono_literals;

// How often the clients of waiting pipes that had sent nothing are looked
// at again, and for how long after they came: a host has sent its request
// by then, a program that sends nothing stays as it is.
constexpr auto kRefreshInterval = 2ms;
constexpr auto kRefreshFor = 50ms;
// How much of a waiting client's input is looked at: a host's first request
// (an open) and then some.
constexpr std::size_t kLookSize = 64;

} // namespace

bool WaitingPipes::Look(const board_os::Connection &pipe, Readiness &readiness)
{
	std::array<uint8_t, kLookSize> head{};
	DWORD read = 0, available = 0;
	if (!::PeekNamedPipe(pipe.Get(), head.data(), static_cast<DWORD>(head.size()), &read, &available, nullptr))
		return false;
	readiness = available == 0 ? Readiness::Silent : Readiness::Begun;
	if (read < wire::kLengthSize)
		return true;
	const uint8_t prefix[wire::kLengthSize] = {head[0], head[1], head[2], head[3]};
	const auto length = wire::PayloadLength(prefix);
	if (!length || available < wire::kLengthSize + *length)
		return true;
	// A whole frame: well-formed when it decodes, or when it is too long to
	// look at here (a module's download).
	const bool whole = wire::kLengthSize + *length <= read;
	if (!whole || wire::DecodeRequestInto(std::span<const uint8_t>(head.data() + wire::kLengthSize, *length), request_))
		readiness = Readiness::Ready;
	return true;
}

void WaitingPipes::Add(board_os::Connection pipe)
{
	Readiness readiness = Readiness::Silent;
	if (!Look(pipe, readiness))
		return;
	entries_.push_back({std::move(pipe), readiness, std::chrono::steady_clock::now()});
	if (entries_.size() > kMaxWaiting)
		DropOne();
}

// The oldest that has sent nothing (looked at again: a host may have sent
// its request since), else the oldest that has only begun a request (a
// host sends its request in one write), else, beyond kMaxReady, the
// newest. One found gone is the one, too.
void WaitingPipes::DropOne()
{
	for (auto it = entries_.begin(); it != entries_.end(); ++it) {
		if (it->known != Readiness::Silent)
			continue;
		if (!Look(it->pipe, it->known) || it->known == Readiness::Silent) {
			entries_.erase(it);
			return;
		}
	}
	for (auto it = entries_.begin(); it != entries_.end(); ++it) {
		if (it->known == Readiness::Begun) {
			entries_.erase(it);
			return;
		}
	}
	if (entries_.size() > kMaxReady)
		entries_.pop_back();
}

void WaitingPipes::Refresh()
{
	const auto now = std::chrono::steady_clock::now();
	if (now < nextRefresh_)
		return;
	nextRefresh_ = now + kRefreshInterval;
	for (auto it = entries_.begin(); it != entries_.end();) {
		if (it->known == Readiness::Silent && now - it->came < kRefreshFor && !Look(it->pipe, it->known)) {
			it = entries_.erase(it);
			continue;
		}
		++it;
	}
}

WaitingPipes::Readiness WaitingPipes::BestKnown() const
{
	Readiness best = Readiness::Silent;
	for (const Entry &entry : entries_)
		best = std::max(best, entry.known);
	return best;
}

board_os::Connection WaitingPipes::TakeBest(Readiness &readiness)
{
	Refresh();
	auto best = entries_.end();
	for (auto it = entries_.begin(); it != entries_.end(); ++it) {
		if (best == entries_.end() || it->known > best->known)
			best = it;
		if (best->known == Readiness::Ready)
			break;
	}
	if (best == entries_.end())
		return {};
	board_os::Connection pipe = std::move(best->pipe);
	readiness = best->known;
	entries_.erase(best);
	return pipe;
}

} // namespace vboard
