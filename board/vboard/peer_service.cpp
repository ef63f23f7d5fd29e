/*
 * Takes each peer's bytes from an input queue, frame by frame, through Dispatch() to a reply in
 * its output queue, which the transport empties and reports through Sent(). The holder is recorded
 * twice, in `held_` and in the peer's `holder` flag, and the two change together. `request_` and
 * `reply_` are shared by all peers, so one request is finished before the next is decoded. Service
 * times come in as `now`; nothing here waits.
 */
#include "peer_service.h"

#include <algorithm>

#include "brantor.h"
#include "holder_poll.h"

namespace vboard {

// At least two slots: the holder is not closed to make room, so with a single slot nobody else
// could connect while a host holds the board.
PeerService::PeerService(Board &board, Console &console, SnapshotSource &snapshots, PeerTransport &transport,
                         ServiceLimits limits)
    : board_(board), console_(console), snapshots_(snapshots), transport_(transport), limits_(limits),
      peers_(std::max<std::size_t>(limits.maxPeers, 2))
{
}

// Idle longest first, among peers past their grace that do not hold the
// board; one whose request waits is served in this turn, so it goes last.
PeerId PeerService::RoomMaker(ServiceTime now) const
{
	PeerId chosen = peers_.size();
	// With A idle for 500 ms but a request waiting, and B idle for 100 ms with nothing waiting, B
	// is chosen. An oversized prefix counts as nothing waiting.
	auto before = [](const Peer &a, bool aWaits, const Peer &b, bool bWaits) {
		return aWaits != bWaits ? !aWaits : a.lastActivity < b.lastActivity;
	};
	bool chosenWaits = false;
	for (PeerId id = 0; id < peers_.size(); ++id) {
		const Peer &peer = peers_[id];
		if (!peer.inUse || peer.holder || now - peer.admittedAt < limits_.grace)
			continue;
		bool broken = false;
		const bool waits = NextFrame(peer, broken).has_value();
		if (chosen == peers_.size() || before(peer, waits, peers_[chosen], chosenWaits)) {
			chosen = id;
			chosenWaits = waits;
		}
	}
	return chosen;
}

bool PeerService::HasRoom(ServiceTime now)
{
	// Remembered for NextDeadline(), which then also considers the ends of the grace periods, the
	// moments when a slot can be made.
	roomWanted_ =
	    std::all_of(peers_.begin(), peers_.end(), [](const Peer &p) { return p.inUse; }) && RoomMaker(now) == peers_.size();
	return !roomWanted_;
}

PeerId PeerService::Admit(ServiceTime now)
{
	auto slot = std::find_if(peers_.begin(), peers_.end(), [](const Peer &p) { return !p.inUse; });
	if (slot == peers_.end()) {
		const PeerId victim = RoomMaker(now);
		if (victim == peers_.size())
			return victim;
		console_.Trace("closed the connection idle longest to make room for a new one");
		HangUp(victim);
		slot = peers_.begin() + static_cast<std::ptrdiff_t>(victim);
	}
	Peer &peer = *slot;
	peer.inUse = true;
	peer.holder = peer.closeWhenSent = false;
	peer.admittedAt = now;
	peer.lastActivity = now;
	peer.fullSince.reset();
	peer.input.Clear();
	peer.output.Clear();
	return static_cast<PeerId>(slot - peers_.begin());
}

void PeerService::Gone(PeerId peer)
{
	if (peers_[peer].inUse)
		Release(peer);
}

// The holder's connection ending releases the board; the display and the
// module stay as they are, as on a board whose host went away.
void PeerService::Release(PeerId id)
{
	Peer &peer = peers_[id];
	if (peer.holder) {
		held_ = false;
		console_.Trace("host gone");
	}
	peer.inUse = peer.holder = peer.closeWhenSent = false;
	peer.input.Clear();
	peer.output.Clear();
}

void PeerService::HangUp(PeerId peer)
{
	// Released first, so that a Gone() for this peer arriving from inside the transport's HangUp()
	// would find the slot free and do nothing.
	Release(peer);
	transport_.HangUp(peer);
}

void PeerService::Received(PeerId peer, std::span<const uint8_t> bytes)
{
	if (peers_[peer].inUse)
		peers_[peer].input.Append(bytes);
}

bool PeerService::WantsInput(PeerId id) const
{
	// The bound is one largest frame, so even that can arrive complete; the queue may pass it by
	// what one Received() adds.
	const Peer &peer = peers_[id];
	return peer.inUse && !peer.closeWhenSent && peer.input.Size() < wire::kLengthSize + wire::kMaxPayload;
}

std::span<const uint8_t> PeerService::Output(PeerId peer) const { return peers_[peer].output.Data(); }

void PeerService::Sent(PeerId id, std::size_t count, ServiceTime now)
{
	Peer &peer = peers_[id];
	if (!peer.inUse || count == 0)
		return;
	peer.output.Consume(count);
	peer.lastActivity = now;
	UpdateFull(peer, now);
	if (peer.closeWhenSent && peer.output.Empty())
		HangUp(id);
}

void PeerService::UpdateFull(Peer &peer, ServiceTime now)
{
	if (peer.output.Size() < limits_.outputLimit)
		peer.fullSince.reset();
	else if (!peer.fullSince)
		peer.fullSince = now;
}

void PeerService::Expire(ServiceTime now)
{
	for (PeerId id = 0; id < peers_.size(); ++id) {
		const Peer &peer = peers_[id];
		if (!peer.inUse || peer.holder)
			continue;
		// Tested apart from idleness, because a slow reader renews lastActivity as it drains: by
		// the default limits, one full from 0 to 1000 ms is dropped even if it drained a little at
		// 900 ms.
		if (peer.fullSince && now - *peer.fullSince >= limits_.fullLimit) {
			console_.Note("vboard: dropped a connection that does not read its replies");
			HangUp(id);
		} else if (now - peer.lastActivity >= limits_.idleLimit) {
			console_.Trace("closed an idle connection");
			HangUp(id);
		}
	}
}

bool PeerService::ServeTurn(ServiceTime now)
{
	Expire(now);
	deferred_ = false;
	const auto holder = std::find_if(peers_.begin(), peers_.end(), [](const Peer &p) { return p.inUse && p.holder; });
	// Found before anyone is served and kept for the whole turn, so a peer that opens or closes
	// the board during it is still served only once.
	const PeerId holderId = static_cast<PeerId>(holder - peers_.begin()); // Capacity() when none
	bool more = false;
	auto serve = [&](PeerId id) {
		if (ServeOne(id, now) != Step::Served)
			return;
		bool broken = false;
		const Peer &peer = peers_[id];
		// An oversized prefix counts as more work, so the next turn drops that peer without
		// waiting for I/O. A deferred request does not, or the transport would spin until
		// nextRender_; NextDeadline() covers it.
		more = more || (peer.inUse && !peer.closeWhenSent && peer.output.Size() < limits_.outputLimit &&
		                (NextFrame(peer, broken) || broken));
	};
	if (holderId < peers_.size())
		serve(holderId);
	// With four slots and nextFirst_ at 3 the order is 3, 0, 1, 2, and the next turn starts at 0,
	// so no slot has a lasting first claim on the one render per interval.
	for (std::size_t k = 0; k < peers_.size(); ++k) {
		const PeerId id = (nextFirst_ + k) % peers_.size();
		if (id != holderId)
			serve(id);
	}
	nextFirst_ = (nextFirst_ + 1) % peers_.size();
	return more;
}

std::optional<ServiceTime> PeerService::NextDeadline() const
{
	std::optional<ServiceTime> next;
	auto consider = [&next](ServiceTime t) {
		if (!next || t < *next)
			next = t;
	};
	if (deferred_)
		consider(nextRender_);
	for (const Peer &peer : peers_) {
		if (!peer.inUse || peer.holder)
			continue;
		consider(peer.lastActivity + limits_.idleLimit);
		if (peer.fullSince)
			consider(*peer.fullSince + limits_.fullLimit);
		if (roomWanted_)
			consider(peer.admittedAt + limits_.grace);
	}
	return next;
}

// The span is a view into the peer's input and holds until that queue changes. A prefix announcing
// 10 bytes with 8 arrived gives nothing and leaves `broken` alone, so callers set it to false
// first.
std::optional<std::span<const uint8_t>> PeerService::NextFrame(const Peer &peer, bool &broken) const
{
	const std::span<const uint8_t> input = peer.input.Data();
	if (input.size() < wire::kLengthSize)
		return std::nullopt;
	const uint8_t prefix[wire::kLengthSize] = {input[0], input[1], input[2], input[3]};
	const auto length = wire::PayloadLength(prefix);
	if (!length) {
		broken = true;
		return std::nullopt;
	}
	if (input.size() < wire::kLengthSize + *length)
		return std::nullopt;
	return input.subspan(wire::kLengthSize, *length);
}

PeerService::Step PeerService::ServeOne(PeerId id, ServiceTime now)
{
	Peer &peer = peers_[id];
	if (!peer.inUse || peer.closeWhenSent || peer.output.Size() >= limits_.outputLimit)
		return Step::Idle;
	bool broken = false;
	const auto payload = NextFrame(peer, broken);
	if (broken) {
		console_.Note("vboard: dropped a connection that sent an oversized frame");
		HangUp(id);
		return Step::Idle;
	}
	if (!payload)
		return Step::Idle;
	if (!wire::DecodeRequestInto(*payload, request_)) {
		console_.Note("vboard: dropped a connection that sent a malformed request");
		HangUp(id);
		return Step::Idle;
	}
	// One nextRender_ serves all peers but the holder: at a 10 ms interval, a render at 100 ms
	// puts one asked for at 104 ms off until 110 ms, its frame staying queued to be decoded again.
	if (!peer.holder && Costly(request_)) {
		if (now < nextRender_) {
			deferred_ = true;
			return Step::Deferred;
		}
		nextRender_ = now + limits_.renderInterval;
	}
	const std::size_t frameSize = wire::kLengthSize + payload->size();
	Dispatch(peer, request_, now);
	peer.input.Consume(frameSize);
	peer.lastActivity = now;
	UpdateFull(peer, now);
	return Step::Served;
}

// A host that waits for its command to be done sends the next one as soon
// as the controller can take it, or as soon as it has the reply when that
// came later; the board's time says how soon that is (holder_poll.h). A
// command that the board took late may be over already: its host is
// writing all the same.
uint32_t PeerService::ExpectHolder(ServiceTime now)
{
	const hd44780::Instant boardNow = board_.Time();
	// Board instants become durations before they meet `now`, which is on the service's clock. A
	// due instant of 1040 at board time 1000 gives 40; one of 990, already past, gives zero.
	const auto dueIn = reply_.timing.dueAt == 0 ? hd44780::Duration::zero()
	                                            : std::max(hd44780::Instant(static_cast<int64_t>(reply_.timing.dueAt)) - boardNow,
	                                                       hd44780::Duration::zero());
	const HolderPoll poll =
	    vboard::ExpectHolder(board_.ControllerBusyUntil() - boardNow, dueIn, limits_.pollAhead, limits_.pollAfter);
	// Cleared first, so that an earlier command's window does not outlast this one.
	pollUntil_.reset();
	if (poll.pollFor)
		pollUntil_ = now + *poll.pollFor;
	return poll.awakeUs;
}

bool PeerService::Costly(const wire::Request &request)
{
	return request.op == wire::Op::Snapshot && !snapshots_.Cheap(static_cast<wire::SnapshotKind>(request.a));
}

void PeerService::Dispatch(Peer &peer, const wire::Request &request, ServiceTime now)
{
	switch (request.op) {
	case wire::Op::Open:
		if (request.a != board_.Number())
			return Reply(peer, BRT_ERROR_NOT_FOUND);
		// A holder that opens again succeeds; the other driver is asked only about a peer that
		// does not hold the board.
		if ((held_ && !peer.holder) || (!peer.holder && otherDriver_ && otherDriver_()))
			return Reply(peer, BRT_ERROR_BUSY);
		held_ = peer.holder = true;
		console_.Trace("open");
		return Reply(peer, BRT_SUCCESS);
	case wire::Op::Close:
		// Set for a refused Close too: that peer gets its error, has no further request served,
		// and is hung up by Sent() once the output is empty.
		peer.closeWhenSent = true;
		if (!peer.holder)
			return Reply(peer, BRT_ERROR_ACCESS);
		held_ = peer.holder = false;
		console_.Trace("close");
		return Reply(peer, BRT_SUCCESS);
	case wire::Op::Snapshot: {
		// Render() appends, and the buffer may still hold an earlier reply.
		reply_.data.clear();
		int32_t result = snapshots_.Render(static_cast<wire::SnapshotKind>(request.a), held_, reply_.data);
		// The reply header shares the payload limit with the data. On failure the data is left
		// out, so a partial rendering is not sent.
		if (result == BRT_SUCCESS && reply_.data.size() > wire::kMaxPayload - wire::kReplyHeaderSize)
			result = BRT_ERROR_OVERFLOW;
		return Reply(peer, result, result == BRT_SUCCESS ? std::span<const uint8_t>(reply_.data) : std::span<const uint8_t>());
	}
	default:
		if (!peer.holder)
			return Reply(peer, BRT_ERROR_ACCESS);
		board_.Handle(request, reply_);
		// ExpectHolder() reads the timing in `reply_`, so it has to follow Handle().
		const uint32_t awakeUs = request.op == wire::Op::UserCommand ? ExpectHolder(now) : 0;
		return Reply(peer, reply_.result, reply_.data, reply_.timing.dueAt, awakeUs);
	}
}

void PeerService::Reply(Peer &peer, int32_t result, std::span<const uint8_t> data, uint64_t dueAt, uint32_t awakeUs)
{
	wire::AppendReply(peer.output.Back(), result, data, {dueAt, awakeUs});
}

} // namespace vboard
