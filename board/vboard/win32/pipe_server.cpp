#include "pipe_server.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "os/win32/termination.h"

namespace vboard {
namespace {

using Clock = std::chrono::steady_clock;

// Connections beyond this make room by dropping the one that has been
// quiet longest (never the holder's); a host needs one.
constexpr std::size_t kMaxConnections = 32;
// A reply its peer has not taken after this long means the peer stopped
// reading; its connection is dropped.
constexpr std::chrono::milliseconds kStalledReplyLimit{2000};

} // namespace

// One host's connection: at most one overlapped operation at a time, a read
// or the write of a reply, signalling the pipe end's event.
struct PipeServer::Connection {
	enum class State { Idle, Reading, Writing };

	explicit Connection(board_os::PipeEnd end) : pipe(std::move(end)) {}
	~Connection() { Cancel(); }
	Connection(const Connection &) = delete;
	Connection &operator=(const Connection &) = delete;

	bool InFlight() const { return state != State::Idle && !HasOverlappedIoCompleted(&overlapped); }

	// Ends the operation in flight; its buffer and OVERLAPPED are free then.
	void Cancel()
	{
		if (state == State::Idle)
			return;
		::CancelIoEx(pipe.Get(), &overlapped);
		DWORD ignored = 0;
		::GetOverlappedResult(pipe.Get(), &overlapped, &ignored, TRUE);
		state = State::Idle;
	}

	bool Start(State next)
	{
		overlapped = OVERLAPPED{};
		overlapped.hEvent = pipe.Event();
		const BOOL started =
		    next == State::Reading
		        ? ::ReadFile(pipe.Get(), input, sizeof input, nullptr, &overlapped)
		        : ::WriteFile(pipe.Get(), output.data(), static_cast<DWORD>(output.size()), nullptr, &overlapped);
		if (!started && ::GetLastError() != ERROR_IO_PENDING)
			return false;
		state = next;
		if (next == State::Writing)
			writeStarted = Clock::now();
		return true;
	}

	board_os::PipeEnd pipe;
	OVERLAPPED overlapped{};
	State state = State::Idle;
	uint8_t input[16384];
	wire::FrameReader reader;
	std::vector<uint8_t> output; // the reply not yet taken by the pipe
	std::optional<std::vector<uint8_t>> next; // a request here already, for the next turn
	Clock::time_point writeStarted;
	Clock::time_point lastRequest = Clock::now();
	bool closeAfterReply = false;
	BoardService::Peer peer;
};

PipeServer::PipeServer(Board &board, std::unique_ptr<board_os::PipeListener> listener, Console &console)
    : service_(board, console), listener_(std::move(listener)), stop_(board_os::NewEvent()), console_(console)
{
}

PipeServer::~PipeServer() = default;

void PipeServer::Stop() const
{
	::SetEvent(stop_.Get());
}

bool PipeServer::Run()
{
	HANDLE termination = board_os::TerminationEvent();
	service_.Redraw();
	for (;;) {
		// The lowest signalled index is reported: ending first, then a new
		// host; the connections are all looked at below anyway.
		std::vector<HANDLE> events{termination, stop_.Get(), listener_->ConnectEvent()};
		for (const auto &c : connections_)
			events.push_back(c->pipe.Event());
		const DWORD woken = ::WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE, WaitLimit());
		if (woken == WAIT_OBJECT_0 || woken == WAIT_OBJECT_0 + 1)
			return true;
		if (woken == WAIT_OBJECT_0 + 2)
			Accept();
		if (!listenError_.empty()) {
			console_.Note("vboard: " + listenError_);
			return false;
		}
		std::vector<Connection *> dropped;
		for (Connection *c : TurnOrder())
			if (!Advance(*c))
				dropped.push_back(c);
		for (Connection *c : dropped)
			for (std::size_t i = 0; i < connections_.size(); ++i)
				if (connections_[i].get() == c)
					Drop(i);
		DropStalled();
		service_.Redraw();
	}
}

void PipeServer::Accept()
{
	board_os::PipeEnd end = listener_->Accept(listenError_);
	if (!end.Valid())
		return;
	if (!board_os::ClientIsSameUser(end)) {
		console_.Note("vboard: refused a connection from another user");
		return;
	}
	if (connections_.size() >= kMaxConnections) {
		// Room for the newcomer: the quietest connection that does not hold the board goes.
		std::size_t quietest = connections_.size();
		for (std::size_t i = 0; i < connections_.size(); ++i)
			if (!connections_[i]->peer.holder &&
			    (quietest == connections_.size() || connections_[i]->lastRequest < connections_[quietest]->lastRequest))
				quietest = i;
		if (quietest == connections_.size())
			return;
		Drop(quietest);
	}
	auto connection = std::make_unique<Connection>(std::move(end));
	if (Advance(*connection))
		connections_.push_back(std::move(connection));
}

// Completes the operation that finished, then takes the next step: the
// rest of a reply, one request, or a read for more. A reply the pipe takes
// at once needs no turn of its own: the read for the next request starts
// in the same step, unless that request is here already; then it waits,
// ready, for the next turn.
bool PipeServer::Advance(Connection &c)
{
	if (c.InFlight() || !Complete(c))
		return c.InFlight();
	if (!c.output.empty())
		return c.Start(Connection::State::Writing);
	if (!c.next)
		c.next = c.reader.Next();
	if (c.reader.Broken()) {
		console_.Note("vboard: dropped a connection that sent an oversized frame");
		return false;
	}
	if (!c.next)
		return c.Start(Connection::State::Reading);
	const std::vector<uint8_t> payload = std::move(*c.next);
	c.next.reset();
	if (!Dispatch(c, payload))
		return false;
	if (c.InFlight() || !Complete(c))
		return c.InFlight();
	if (!c.output.empty())
		return c.Start(Connection::State::Writing);
	c.next = c.reader.Next();
	return c.next || c.reader.Broken() || c.Start(Connection::State::Reading);
}

// Takes the result of the operation that ended, if any; false when the
// connection is over (the pipe broke, or the reply that ends it is sent).
bool PipeServer::Complete(Connection &c)
{
	if (c.state == Connection::State::Idle)
		return true;
	DWORD moved = 0;
	const bool ok = ::GetOverlappedResult(c.pipe.Get(), &c.overlapped, &moved, FALSE);
	const Connection::State was = c.state;
	c.state = Connection::State::Idle;
	if (!ok)
		return false; // the host went away or the pipe broke
	if (was == Connection::State::Reading) {
		c.reader.Feed({c.input, moved});
		return true;
	}
	c.output.erase(c.output.begin(), c.output.begin() + std::min<std::size_t>(moved, c.output.size()));
	return !(c.output.empty() && c.closeAfterReply);
}

bool PipeServer::Dispatch(Connection &c, const std::vector<uint8_t> &payload)
{
	const auto request = wire::DecodeRequest(payload);
	if (!request) {
		console_.Note("vboard: dropped a connection that sent a malformed request");
		return false;
	}
	c.lastRequest = Clock::now();
	c.output = wire::EncodeReply(service_.Dispatch(c.peer, *request, c.closeAfterReply));
	return c.Start(Connection::State::Writing);
}

void PipeServer::DropStalled()
{
	const auto now = Clock::now();
	for (std::size_t i = connections_.size(); i-- > 0;) {
		const Connection &c = *connections_[i];
		if (c.state == Connection::State::Writing && c.InFlight() && now - c.writeStarted > kStalledReplyLimit)
			Drop(i);
	}
}

void PipeServer::Drop(std::size_t index)
{
	service_.Gone(connections_[index]->peer);
	connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<PipeServer::Connection *> PipeServer::TurnOrder() const
{
	std::vector<Connection *> order;
	for (const auto &c : connections_)
		order.push_back(c.get());
	std::stable_partition(order.begin(), order.end(), [](const Connection *c) { return c->peer.holder; });
	return order;
}

unsigned long PipeServer::WaitLimit() const
{
	std::optional<Clock::time_point> due;
	for (const auto &c : connections_)
		if (c->next)
			return 0; // ready for its turn now
	for (const auto &c : connections_)
		if (c->state == Connection::State::Writing && (!due || c->writeStarted + kStalledReplyLimit < *due))
			due = c->writeStarted + kStalledReplyLimit;
	if (!due)
		return INFINITE;
	const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now()).count();
	return left <= 0 ? 0 : static_cast<unsigned long>(left) + 1;
}

} // namespace vboard
