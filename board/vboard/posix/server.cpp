#include "server.h"

#include <algorithm>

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

} // namespace

Server::Server(Board &board, board_os::Fd listener, board_os::Fd signals, Console &console, ServiceLimits limits)
    : board_(board), listener_(std::move(listener)), signals_(std::move(signals)), stop_(board_os::NewWakeup()),
      console_(console), snapshots_(board), service_(board, console, snapshots_, *this, limits), links_(service_.Capacity())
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
		    [this] { return serial_ ? serial_->TimeoutMs() : -1; });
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
			const PeerId peer = static_cast<PeerId>((event.tag & 0xFFFFFFFFu) - kFirstPeer);
			if (peer >= links_.size() || Tag(peer) != event.tag || !links_[peer].fd.Valid())
				continue; // closed earlier in this batch
			if (event.readable || event.hungUp)
				ReceiveFrom(peer, event.hungUp);
			if (event.writable && links_[peer].fd.Valid())
				SendTo(peer, now);
		}
		if (accept || acceptPaused_)
			Accept(now);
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
		Redraw();
	}
}

uint64_t Server::Tag(PeerId peer) const { return (uint64_t{links_[peer].generation} << 32) | (peer + kFirstPeer); }

// At most a few tables' worth per round, so that a peer connecting again
// and again as fast as it can cannot keep the loop from serving. While the
// table has no room, new connections wait in the listen queue.
void Server::Accept(ServiceTime now)
{
	bool room = true;
	for (std::size_t accepted = 0; accepted < 4 * links_.size(); ++accepted) {
		if (!(room = service_.HasRoom(now)))
			break;
		board_os::Fd fd = board_os::AcceptLocal(listener_);
		if (!fd.Valid())
			break;
		// A host sends its first request right after connecting: take it now.
		// A connection already gone (a program that only looked whether a
		// board is there) takes no slot, and is dropped before anything else
		// is asked of it: a connect loop costs the board little. What another
		// user's connection sent is dropped unheeded with it.
		const long n = board_os::ReceiveSome(fd, buffer_, sizeof buffer_);
		if (n == 0 || n == -2)
			continue;
		if (!board_os::PeerIsSameUser(fd)) {
			console_.Note("vboard: refused a connection from another user");
			continue;
		}
		const PeerId peer = service_.Admit(now);
		Link &link = links_[peer];
		link.fd = std::move(fd);
		link.readable = true;
		link.writable = false;
		poll_.Watch(link.fd, Tag(peer), true, false);
		if (n > 0)
			service_.Received(peer, {buffer_, static_cast<std::size_t>(n)});
	}
	if (room == acceptPaused_) {
		acceptPaused_ = !room;
		poll_.Change(listener_, kListenerTag, room, false);
	}
}

void Server::ReceiveFrom(PeerId peer, bool hungUp)
{
	if (!service_.WantsInput(peer)) {
		if (hungUp) { // gone, and it could not read a reply either
			service_.Gone(peer);
			Close(peer);
		}
		return;
	}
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
