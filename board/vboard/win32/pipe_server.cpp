#include "pipe_server.h"

#include <windows.h>

#include "holder_poll.h"
#include "snapshot.h"
#include "termination.h"

namespace vboard {
namespace {

// Instances taken off the listener per round: each costs several trips
// into the system (under Wine, to its server), which the holder's next
// request would wait behind.
constexpr std::size_t kTakenPerRound = 4;

// Termination, stop, and each waiting instance of the pipe.
constexpr DWORD kOwnHandles = 2 + board_os::PipeListener::kInstances;

// One direction of a connection: an overlapped operation and its event.
struct Channel {
	OVERLAPPED overlapped{};
	board_os::KernelHandle event = board_os::NewEvent();
	bool pending = false;

	bool Done() const { return pending && HasOverlappedIoCompleted(&overlapped); }

	bool Begin(HANDLE pipe, bool write, void *data, std::size_t size)
	{
		overlapped = OVERLAPPED{};
		overlapped.hEvent = event.Get();
		const DWORD length = static_cast<DWORD>(size);
		const BOOL started =
		    write ? ::WriteFile(pipe, data, length, nullptr, &overlapped) : ::ReadFile(pipe, data, length, nullptr, &overlapped);
		pending = started || ::GetLastError() == ERROR_IO_PENDING;
		return pending;
	}

	// The bytes the finished operation moved; false when it failed.
	bool Finish(HANDLE pipe, DWORD &moved)
	{
		pending = false;
		return ::GetOverlappedResult(pipe, &overlapped, &moved, FALSE);
	}

	// Ends the operation in flight; its buffer and OVERLAPPED are free then.
	void Cancel(HANDLE pipe)
	{
		if (!pending)
			return;
		::CancelIoEx(pipe, &overlapped);
		DWORD ignored = 0;
		::GetOverlappedResult(pipe, &overlapped, &ignored, TRUE);
		pending = false;
	}
};

} // namespace

// One host's connection: a read and a write that may be in flight at once.
struct PipeServer::Link {
	board_os::Connection pipe;
	Channel read;
	Channel write;
	uint8_t input[16384];
	std::vector<uint8_t> sending; // the bytes of the write in flight
	bool heard = false;           // its client has sent something

	bool Open() const { return pipe.Valid(); }
	void Close()
	{
		read.Cancel(pipe.Get());
		write.Cancel(pipe.Get());
		pipe.Reset();
		heard = false;
	}
};

ServiceLimits PipeServer::WindowsLimits()
{
	ServiceLimits limits;
	limits.maxPeers = (MAXIMUM_WAIT_OBJECTS - kOwnHandles) / 2;
	return limits;
}

PipeServer::PipeServer(Board &board, std::unique_ptr<board_os::PipeListener> listener, Console &console, ServiceLimits limits)
    : board_(board), listener_(std::move(listener)), stop_(board_os::NewEvent()), console_(console), snapshots_(board),
      service_(board, console, snapshots_, *this, limits)
{
	for (std::size_t i = 0; i < service_.Capacity(); ++i)
		links_.push_back(std::make_unique<Link>());
}

PipeServer::~PipeServer()
{
	for (const auto &link : links_)
		link->Close();
}

void PipeServer::Stop() const { ::SetEvent(stop_.Get()); }

bool PipeServer::Run()
{
	HANDLE termination = board_os::TerminationEvent();
	Redraw();
	bool more = false;
	for (;;) {
		// The lowest signalled index is reported: ending first, then a new
		// host; every connection is looked at below anyway. The admission
		// pipe is always watched, the board's name while the waiting room
		// has room (it gets room as the table does: the table admits from
		// it at the end of every round, and a full table has a deadline).
		// Instances left connected under the name meanwhile cost nothing,
		// while taking each off to close it would cost several trips into
		// the system (under Wine, to its one server, which hosts wait on).
		const bool roomToWait = waiting_.Size() < WaitingPipes::kMaxWaiting;
		const auto &connects = listener_->ConnectEvents();
		std::vector<HANDLE> events{termination, stop_.Get()};
		events.insert(events.end(), connects.begin(),
		              roomToWait ? connects.end() : connects.begin() + board_os::PipeListener::kAdmissionInstances);
		const DWORD connectEvents = static_cast<DWORD>(events.size()) - 2;
		for (const auto &link : links_) {
			if (link->read.pending)
				events.push_back(link->read.event.Get());
			if (link->write.pending)
				events.push_back(link->write.event.Get());
		}
		DWORD woken = WAIT_TIMEOUT;
		WaitForTurn(service_, more, [&](int timeoutMs) {
			const DWORD timeout = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
			woken = ::WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE, timeout);
			return woken != WAIT_TIMEOUT;
		});
		if (woken == WAIT_OBJECT_0 || woken == WAIT_OBJECT_0 + 1)
			return true;
		const ServiceTime now = ServiceClock::now();
		if (woken >= WAIT_OBJECT_0 + 2 && woken < WAIT_OBJECT_0 + 2 + connectEvents)
			Accept(!roomToWait);
		if (!listenError_.empty()) {
			console_.Note("vboard: " + listenError_);
			return false;
		}
		more = AdmitWaiting(now);
		for (PeerId peer = 0; peer < links_.size(); ++peer)
			Pump(peer, now);
		more = service_.ServeTurn(now) || more;
		for (PeerId peer = 0; peer < links_.size(); ++peer)
			more = Pump(peer, now) || more;
		// What the turn closed makes room for those waiting: admitted now,
		// not when something next happens on a pipe.
		more = AdmitWaiting(now) || more;
		Redraw();
	}
}

// Takes connected instances off the listener (a few per round), so that
// instances are offered again; with `admissionOnly`, those of the
// admission pipe alone.
void PipeServer::Accept(bool admissionOnly)
{
	for (std::size_t taken = 0; taken < kTakenPerRound; ++taken) {
		board_os::Connection end = listener_->Accept(listenError_, admissionOnly);
		if (!end.Valid())
			break;
		// A client gone already (one that only looked whether a board is
		// there) takes no place, and costs no look at who it was.
		DWORD available = 0;
		if (!::PeekNamedPipe(end.Get(), nullptr, 0, nullptr, &available, nullptr))
			continue;
		if (!board_os::ClientIsSameUser(end)) {
			console_.Note("vboard: refused a connection from another user");
			continue;
		}
		waiting_.Add(std::move(end));
	}
}

// Admits the best of those waiting while the table has room. A client that
// has sent something takes the place of one that has sent nothing, even in
// its grace: the grace is the chance to send a first request. True when a
// request came with them.
bool PipeServer::AdmitWaiting(ServiceTime now)
{
	bool received = false;
	while (!waiting_.Empty()) {
		const bool room = service_.HasRoom(now);
		std::optional<PeerId> silent;
		if (!room) {
			silent = SilentPeerToReplace();
			if (!silent)
				break;
			waiting_.Refresh();
			if (waiting_.BestKnown() == WaitingPipes::Readiness::Silent)
				break;
		}
		WaitingPipes::Readiness readiness = WaitingPipes::Readiness::Silent;
		board_os::Connection end = waiting_.TakeBest(readiness);
		if (!end.Valid())
			break;
		if (!room) {
			console_.Trace("closed a connection that sent nothing to make room for one that did");
			Lost(*silent);
			service_.HasRoom(now);
		}
		const PeerId peer = service_.Admit(now);
		links_[peer]->pipe = std::move(end);
		// A host sends its first request right after connecting: take it now.
		received = Pump(peer, now) || received;
	}
	return received;
}

// A peer whose client has sent nothing since it was admitted.
std::optional<PeerId> PipeServer::SilentPeerToReplace() const
{
	for (PeerId peer = 0; peer < links_.size(); ++peer)
		if (links_[peer]->Open() && !links_[peer]->heard)
			return peer;
	return std::nullopt;
}

bool PipeServer::Pump(PeerId peer, ServiceTime now)
{
	Link &link = *links_[peer];
	bool received = false;
	for (bool progressed = true; progressed && link.Open();) {
		progressed = false;
		DWORD moved = 0;
		if (link.write.Done()) {
			progressed = true;
			if (!link.write.Finish(link.pipe.Get(), moved)) {
				Lost(peer);
				break;
			}
			service_.Sent(peer, moved, now); // may hang up
			if (!link.Open())
				break;
		}
		if (!link.write.pending && !service_.Output(peer).empty()) {
			progressed = true;
			const std::span<const uint8_t> output = service_.Output(peer);
			link.sending.assign(output.begin(), output.end());
			if (!link.write.Begin(link.pipe.Get(), true, link.sending.data(), link.sending.size())) {
				Lost(peer);
				break;
			}
		}
		if (link.read.Done()) {
			progressed = true;
			if (!link.read.Finish(link.pipe.Get(), moved)) {
				Lost(peer);
				break;
			}
			service_.Received(peer, {link.input, moved});
			received = received || moved > 0;
			link.heard = link.heard || moved > 0;
		}
		if (!link.read.pending && service_.WantsInput(peer)) {
			progressed = true;
			if (!link.read.Begin(link.pipe.Get(), false, link.input, sizeof link.input)) {
				Lost(peer);
				break;
			}
		}
	}
	return received;
}

void PipeServer::Lost(PeerId peer)
{
	service_.Gone(peer);
	Close(peer);
}

void PipeServer::HangUp(PeerId peer) { Close(peer); }

void PipeServer::Close(PeerId peer) { links_[peer]->Close(); }

void PipeServer::Redraw()
{
	if (!console_.Draws())
		return;
	const hd44780::View view = board_.Display();
	if (drawn_.Changed(view, service_.Held(), board_.Module()))
		console_.Show(view, StatusLine(board_, view, service_.Held()));
}

} // namespace vboard
