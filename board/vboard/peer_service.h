// The board's side of its peers, whatever carries their bytes (a socket, a
// pipe): the table of connections, the framing, who holds the board, and
// fair service under peers that misbehave.
//
// - Turns: each turn serves at most one request per peer, the holder's
//   first, so the holder never waits behind more than one request of each
//   other peer.
// - Replies go to a per-peer output buffer that the transport drains without
//   blocking. A peer whose buffer is over its limit is not served until it
//   drains; one that stays over it too long is closed.
// - Snapshots that need a fresh rendering (pictures, JSON) are served to
//   peers that do not hold the board at a bounded rate; the rest wait their
//   turn. Cached renderings of an unchanged display are not limited.
// - A peer that does not hold the board and has done nothing (no request
//   completed, nothing drained) for the idle limit is closed. A full table
//   makes room by closing the such peer idle longest, one with no request
//   waiting to be served before one with, and never a newcomer within its
//   grace period (the chance of its first turn): while every peer is one,
//   the transport leaves new connections waiting in its queue (HasRoom).
//   The holder's connection is never closed by the board.
//
// - After a holder's command that leaves the controller busy for a short
//   while, the transport looks for I/O without sleeping until shortly after
//   the controller is done (PollUntil): the host's next command comes the
//   moment the last one is over, and waking from sleep takes, on some
//   machines, as long as a short instruction does.
//
// The transport admits peers, hands over the bytes they send, sends what
// Output() holds and reports what it sent; it calls ServeTurn() after each
// round of I/O and waits between turns through WaitForTurn()
// (holder_poll.h): no longer than NextDeadline(), and not at all (yielding
// the CPU between looks) before PollUntil().
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "board.h"
#include "byte_queue.h"
#include "console.h"
#include "link/wire.h"

namespace vboard {

using ServiceClock = std::chrono::steady_clock;
using ServiceTime = ServiceClock::time_point;

// A peer's slot in the table, 0 .. ServiceLimits::maxPeers - 1.
using PeerId = std::size_t;

struct ServiceLimits {
	std::size_t maxPeers = 32;
	// A peer that does not hold the board is closed after this long without
	// completing a request or draining a reply.
	std::chrono::milliseconds idleLimit{2000};
	// A peer is not closed to make room for another this long after its
	// admission: time to send its first request and have it served.
	std::chrono::milliseconds grace{20};
	// A peer with more than this many reply bytes waiting is not served.
	std::size_t outputLimit = 64 * 1024;
	// A peer that does not hold the board and stays over the output limit
	// this long is closed.
	std::chrono::milliseconds fullLimit{1000};
	// Fresh renderings for peers that do not hold the board: at most one
	// per interval.
	std::chrono::milliseconds renderInterval{10};
	// Looking for the holder's next command without sleeping: after a command
	// that leaves the controller busy for at most `pollAhead` (or was done
	// less than `pollAfter` ago), until `pollAfter` after it is done or after
	// the reply, whichever is later.
	std::chrono::microseconds pollAhead{100};
	std::chrono::microseconds pollAfter{50};
};

// Renders snapshots for the service.
class SnapshotSource {
public:
	virtual ~SnapshotSource() = default;
	// Whether a snapshot of `kind` can be answered now without rendering
	// afresh (it is cheap, or the display is unchanged since the last one).
	virtual bool Cheap(wire::SnapshotKind kind) = 0;
	// The snapshot's bytes into `data` (appended); a BRT_* result.
	virtual int32_t Render(wire::SnapshotKind kind, bool held, std::vector<uint8_t> &data) = 0;
};

// What the service asks of the transport.
class PeerTransport {
public:
	virtual ~PeerTransport() = default;
	// Ends the connection of `peer`; its slot is free once this returns.
	virtual void HangUp(PeerId peer) = 0;
};

class PeerService {
public:
	PeerService(Board &board, Console &console, SnapshotSource &snapshots, PeerTransport &transport, ServiceLimits limits = {});

	// Whether a new connection can be admitted now: a slot is free or can
	// be made. When not, NextDeadline() says when to ask again.
	bool HasRoom(ServiceTime now);
	// A new connection (only while HasRoom()): its slot. When the table is
	// full, the peer to make room (see above) is hung up first.
	PeerId Admit(ServiceTime now);
	// The connection ended or failed on the transport's side; the slot is
	// free afterwards (no HangUp follows).
	void Gone(PeerId peer);

	// Bytes the peer sent (copied; the caller keeps its buffer).
	void Received(PeerId peer, std::span<const uint8_t> bytes);
	// Whether the transport should receive more from the peer: false while
	// it has a whole frame's worth waiting to be served.
	bool WantsInput(PeerId peer) const;

	// Reply bytes waiting to be sent to the peer; valid until the next call
	// to a non-const function (a transport whose sends complete later, such
	// as overlapped pipe writes, sends a copy).
	std::span<const uint8_t> Output(PeerId peer) const;
	// The transport sent the first `count` bytes of Output(); may hang up.
	void Sent(PeerId peer, std::size_t count, ServiceTime now);

	// Closes idle and stuck peers, then serves one turn. True when a peer
	// still has a request ready to serve (the transport should not wait).
	bool ServeTurn(ServiceTime now);
	// When ServeTurn() has something to do at the latest without new I/O
	// (an idle limit, a deferred rendering), or a full table gets room again
	// as a newcomer's grace ends; nothing when only I/O can.
	std::optional<ServiceTime> NextDeadline() const;
	// Until when the transport should not sleep: the holder's next command
	// is due about then. Nothing when no such command is expected.
	std::optional<ServiceTime> PollUntil() const { return pollUntil_; }
	bool Polling(ServiceTime now) const { return pollUntil_ && now < *pollUntil_; }

	// Another driver of the display (the serial adapter): while it says it
	// drives, Open reports the board busy as if a host held it.
	void SetOtherDriver(std::function<bool()> driving) { otherDriver_ = std::move(driving); }

	bool InUse(PeerId peer) const { return peers_[peer].inUse; }
	bool Held() const { return held_; }
	std::size_t Capacity() const { return peers_.size(); }

private:
	struct Peer {
		bool inUse = false;
		bool holder = false;
		bool closeWhenSent = false; // after the reply to Close
		ServiceTime admittedAt{};
		ServiceTime lastActivity{};
		std::optional<ServiceTime> fullSince;
		ByteQueue input;
		ByteQueue output;
	};
	enum class Step { Idle, Served, Deferred };

	// The peer to close to make room: the slot count when none may be.
	PeerId RoomMaker(ServiceTime now) const;
	void Release(PeerId peer);
	void HangUp(PeerId peer);
	void Expire(ServiceTime now);
	Step ServeOne(PeerId peer, ServiceTime now);
	// The complete frame at the front of the peer's input: its payload, or
	// nothing (with `broken` set when the prefix announces too much).
	std::optional<std::span<const uint8_t>> NextFrame(const Peer &peer, bool &broken) const;
	// A snapshot that needs a fresh rendering.
	bool Costly(const wire::Request &request);
	void Dispatch(Peer &peer, const wire::Request &request, ServiceTime now);
	void Reply(Peer &peer, int32_t result, std::span<const uint8_t> data = {}, uint64_t dueAt = 0, uint32_t awakeUs = 0);
	void UpdateFull(Peer &peer, ServiceTime now);
	// After a command of the holder (its reply in reply_): when its next
	// one may be expected; how long the board stays awake for it after the
	// reply's due instant, in microseconds, for the reply.
	uint32_t ExpectHolder(ServiceTime now);

	Board &board_;
	Console &console_;
	SnapshotSource &snapshots_;
	PeerTransport &transport_;
	ServiceLimits limits_;
	std::vector<Peer> peers_;
	bool held_ = false;
	PeerId nextFirst_ = 0; // the non-holder served first in the next turn, in rotation
	ServiceTime nextRender_{};
	bool deferred_ = false;   // a costly request waits for nextRender_
	bool roomWanted_ = false; // the last HasRoom() found none
	std::optional<ServiceTime> pollUntil_;
	std::function<bool()> otherDriver_;
	// Reused for every request, so that serving one allocates nothing.
	wire::Request request_;
	wire::Reply reply_;
};

} // namespace vboard
