#include "server.h"

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>

#include "holder_poll.h"
#include "serial_port.h"
#include "signals.h"
#include "snapshot.h"
#include "wakeup.h"

namespace vboard {
namespace {

// Event tags: the three fixed descriptors, then peers as slot + kFirstPeer
// in the low half and the slot's generation in the high half.
constexpr uint64_t kSignalsTag = 0;
constexpr uint64_t kStopTag = 1;
constexpr uint64_t kListenerTag = 2;
constexpr uint64_t kFirstPeer = 3;
// The serial adapter's terminal: no peer slot has this low half.
constexpr uint64_t kSerialTag = UINT64_MAX;
// The lobby's connections: this bit set in the low half.
constexpr uint64_t kLobbyTagBit = uint64_t{1} << 31;

// Connections taken off the listen queue at most per round, so that a peer
// connecting again and again as fast as it can cannot keep the loop from
// serving: while no host holds the board, enough for a host's connection
// never to wait long behind a crowd; while one does, few, so that its
// rounds stay short (a new host's open would find the board busy anyway).
// And how long accepting rests when descriptors run out.
constexpr std::size_t kAcceptsPerRound = 256;
constexpr std::size_t kAcceptsPerHeldRound = 16;
constexpr auto kAcceptRest = std::chrono::milliseconds(10);

// As many places in the lobby as descriptors allow (the soft limit raised
// to the hard one), leaving room for the table and the board's own.
std::size_t LobbyPlaces(std::size_t tableSize)
{
	constexpr rlim_t kWanted = 1024, kOwn = 64, kLeast = 16;
	rlimit limit{};
	if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
		return kLeast;
	if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < limit.rlim_max) {
		limit.rlim_cur = limit.rlim_max;
		::setrlimit(RLIMIT_NOFILE, &limit);
		::getrlimit(RLIMIT_NOFILE, &limit);
	}
	const rlim_t spare = limit.rlim_cur == RLIM_INFINITY ? kWanted : limit.rlim_cur;
	const rlim_t reserved = kOwn + tableSize;
	return static_cast<std::size_t>(spare > reserved + kLeast ? std::min(spare - reserved, kWanted) : kLeast);
}

} // namespace

Server::Server(Board &board, board_os::Fd listener, board_os::Fd signals, Console &console, ServiceLimits limits)
    : board_(board), listener_(std::move(listener)), signals_(std::move(signals)), stop_(board_os::NewWakeup()),
      console_(console), snapshots_(board), service_(board, console, snapshots_, *this, limits), links_(service_.Capacity()),
      lobby_(poll_, kLobbyTagBit, LobbyPlaces(links_.size()), limits.idleLimit)
{
	poll_.Watch(signals_, kSignalsTag, true, false);
	poll_.Watch(stop_, kStopTag, true, false);
	poll_.Watch(listener_, kListenerTag, true, false);
}

void Server::AttachSerial(SerialPort &port)
{
	serial_ = &port;
	port.Attach(poll_, kSerialTag);
	service_.SetOtherDriver([&port] { return port.Driving(); });
	snapshots_.SetSerialStatus([&port] { return port.Status(); });
	snapshots_.SetSettle([&port](bool held) { port.Settle(held); });
}

void Server::Stop() const { board_os::Wake(stop_); }

void Server::Run()
{
	Redraw();
	bool more = false;
	std::span<const board_os::EventPoll::Event> events;
	for (;;) {
		WaitForTurn(
		    service_, more,
		    [&](int timeoutMs) {
			    events = poll_.Wait(timeoutMs);
			    return !events.empty();
		    },
		    [this] { return OwnTimeoutMs(); });
		const ServiceTime now = ServiceClock::now();
		bool accept = false;
		for (const board_os::EventPoll::Event &event : events) {
			if (event.tag == kSignalsTag) {
				board_os::DrainSignals(signals_);
				return;
			}
			if (event.tag == kStopTag)
				return;
			if (event.tag == kListenerTag) {
				accept = true;
				continue;
			}
			if (event.tag == kSerialTag)
				continue; // served below, every round
			if (lobby_.Owns(event.tag)) {
				lobby_.Changed(event.tag);
				continue;
			}
			const PeerId peer = static_cast<PeerId>((event.tag & 0xFFFFFFFFu) - kFirstPeer);
			if (peer >= links_.size() || Tag(peer) != event.tag || !links_[peer].fd.Valid())
				continue; // closed earlier in this batch
			if (event.readable || event.hungUp)
				ReceiveFrom(peer, event.hungUp);
			if (event.writable && links_[peer].fd.Valid())
				SendTo(peer, now);
		}
		ResumeAccepting(now);
		if (accept)
			Accept(now);
		lobby_.Expire(now);
		AdmitWaiting(now);
		more = service_.ServeTurn(now);
		if (serial_)
			serial_->Serve(service_.Held());
		for (PeerId peer = 0; peer < links_.size(); ++peer) {
			if (!links_[peer].fd.Valid())
				continue;
			if (!service_.Output(peer).empty())
				SendTo(peer, now);
			Watch(peer);
		}
		// The turn may have closed peers: their places go to the lobby's
		// now (once the replies are out: making room may close a peer), and
		// what those sent is served without waiting.
		more = AdmitWaiting(now) || more;
		Redraw();
	}
}

uint64_t Server::Tag(PeerId peer) const { return (uint64_t{links_[peer].generation} << 32) | (peer + kFirstPeer); }

// The listen queue is drained, a few tables' worth per round: what a host
// sent decides when it is admitted (Lobby), not how many came before it.
// A connection already gone (a program that only looked whether a board is
// there) is dropped before anything else is asked of it, and what another
// user's connection sent is dropped unheeded with it: a connect loop costs
// the board little.
void Server::Accept(ServiceTime now)
{
	const std::size_t most = service_.Held() ? kAcceptsPerHeldRound : kAcceptsPerRound;
	for (std::size_t accepted = 0; accepted < most; ++accepted) {
		board_os::Fd fd = board_os::AcceptLocal(listener_);
		if (!fd.Valid()) {
			const int why = errno;
			if (why == EAGAIN || why == EWOULDBLOCK)
				return; // the queue is empty
			if (why == ECONNABORTED || why == EINTR)
				continue;
			// Out of descriptors or memory: the lobby gives up one, else
			// accepting rests (the listener would report the same
			// connection at once, again and again).
			if ((why == EMFILE || why == ENFILE) && lobby_.DropLast())
				continue;
			acceptPausedUntil_ = now + kAcceptRest;
			poll_.Change(listener_, kListenerTag, false, false);
			return;
		}
		if (!board_os::PeerIsSameUser(fd)) {
			console_.Note("vboard: refused a connection from another user");
			continue;
		}
		lobby_.Enter(std::move(fd), now);
	}
}

void Server::ResumeAccepting(ServiceTime now)
{
	if (!acceptPausedUntil_ || now < *acceptPausedUntil_)
		return;
	acceptPausedUntil_.reset();
	poll_.Change(listener_, kListenerTag, true, false);
}

// True when one was admitted: what it sent waits to be served.
bool Server::AdmitWaiting(ServiceTime now)
{
	bool admitted = false;
	while (!lobby_.Empty() && service_.HasRoom(now)) {
		board_os::Fd fd = lobby_.Take();
		if (!fd.Valid())
			break;
		Admit(std::move(fd), now);
		admitted = true;
	}
	return admitted;
}

// A host sends its first request right after connecting: take it now.
void Server::Admit(board_os::Fd fd, ServiceTime now)
{
	const long n = board_os::ReceiveSome(fd, buffer_, sizeof buffer_);
	if (n == 0 || n == -2)
		return;
	const PeerId peer = service_.Admit(now);
	Link &link = links_[peer];
	link.fd = std::move(fd);
	link.readable = true;
	link.writable = false;
	poll_.Watch(link.fd, Tag(peer), true, false);
	if (n > 0)
		service_.Received(peer, {buffer_, static_cast<std::size_t>(n)});
}

int Server::OwnTimeoutMs() const
{
	std::optional<ServiceTime> next = lobby_.NextDeadline();
	if (acceptPausedUntil_ && (!next || *acceptPausedUntil_ < *next))
		next = acceptPausedUntil_;
	int ms = -1;
	if (next) {
		const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - ServiceClock::now()).count();
		ms = left < 0 ? 0 : static_cast<int>(left);
	}
	const int serialMs = serial_ ? serial_->TimeoutMs() : -1;
	return serialMs < 0 ? ms : ms < 0 ? serialMs : std::min(ms, serialMs);
}

// A peer whose end is closed cannot read a reply: what it sent last is not
// served (a loop that connects, sends an open and closes would take turns
// and the board from hosts that are there).
void Server::ReceiveFrom(PeerId peer, bool hungUp)
{
	if (hungUp) {
		service_.Gone(peer);
		Close(peer);
		return;
	}
	if (!service_.WantsInput(peer))
		return;
	const long n = board_os::ReceiveSome(links_[peer].fd, buffer_, sizeof buffer_);
	if (n == -1)
		return;
	if (n <= 0) {
		service_.Gone(peer);
		Close(peer);
		return;
	}
	service_.Received(peer, {buffer_, static_cast<std::size_t>(n)});
}

void Server::SendTo(PeerId peer, ServiceTime now)
{
	while (links_[peer].fd.Valid()) {
		const std::span<const uint8_t> output = service_.Output(peer);
		if (output.empty())
			return;
		const long n = board_os::SendSome(links_[peer].fd, output.data(), output.size());
		if (n == -1)
			return;
		if (n < 0) {
			service_.Gone(peer);
			Close(peer);
			return;
		}
		service_.Sent(peer, static_cast<std::size_t>(n), now); // may hang up
	}
}

void Server::Watch(PeerId peer)
{
	Link &link = links_[peer];
	const bool readable = service_.WantsInput(peer);
	const bool writable = !service_.Output(peer).empty();
	if (readable == link.readable && writable == link.writable)
		return;
	link.readable = readable;
	link.writable = writable;
	poll_.Change(link.fd, Tag(peer), readable, writable);
}

void Server::HangUp(PeerId peer) { Close(peer); }

void Server::Close(PeerId peer)
{
	Link &link = links_[peer];
	if (!link.fd.Valid())
		return;
	poll_.Forget(link.fd);
	link.fd.Reset();
	++link.generation;
	link.readable = link.writable = false;
}

void Server::Redraw()
{
	if (!console_.Draws() && !viewSink_)
		return;
	const hd44780::View view = board_.Display();
	if (viewSink_)
		viewSink_(view, board_.Time());
	if (!console_.Draws() || !drawn_.Changed(view, service_.Held(), board_.Module()))
		return;
	console_.Show(view, StatusLine(board_, view, service_.Held()));
}

} // namespace vboard
