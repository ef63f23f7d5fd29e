/*
 * Serves the board from a single poll loop: it reads frames from each connection, has the board
 * service dispatch the requests, and sends each reply before taking the next request. Stop() only
 * writes to a descriptor the loop polls, so connections are touched by the thread in Run() alone.
 */
#include "server.h"

#include <poll.h>

#include "os/signals.h"
#include "os/wakeup.h"
#include "picture_png.h"

namespace vboard {
namespace {

// More connections than this at once are refused; a host needs one.
constexpr std::size_t kMaxConnections = 32;
// A reply that cannot be handed to the socket within this time means the
// peer stopped reading; the connection is dropped rather than the board stalled.
constexpr std::chrono::milliseconds kReplySendLimit{200};

} // namespace

Server::Server(Board &board, board_os::Fd listener, board_os::Fd signals, Console &console)
    : service_(board, console, PicturePng), listener_(std::move(listener)), signals_(std::move(signals)),
      stop_(board_os::NewWakeup()), console_(console)
{
}

void Server::Stop() const
{
	board_os::Wake(stop_);
}

void Server::Run()
{
	service_.Redraw();
	for (;;) {
		constexpr std::size_t kFirstConnection = 3;
		std::vector<pollfd> fds{{signals_.Get(), POLLIN, 0}, {stop_.Get(), POLLIN, 0}, {listener_.Get(), POLLIN, 0}};
		// Connections follow the three fixed descriptors in the same order, so connections_[0] is
		// polled as fds[3].
		for (const auto &c : connections_)
			fds.push_back({c->fd.Get(), POLLIN, 0});
		if (::poll(fds.data(), fds.size(), -1) < 0)
			continue; // EINTR
		if (fds[0].revents) {
			board_os::DrainSignals(signals_);
			return;
		}
		if (fds[1].revents)
			return;
		// Walk backwards so that dropping a connection keeps the indices valid.
		for (std::size_t i = connections_.size(); i-- > 0;) {
			if (fds[i + kFirstConnection].revents && !Serve(*connections_[i]))
				Drop(i);
		}
		// Comes after the walk: a connection accepted earlier in the round would have no entry in
		// fds, and the walk would index past its end.
		if (fds[2].revents)
			Accept();
		service_.Redraw();
	}
}

void Server::Accept()
{
	for (;;) {
		board_os::Fd fd = board_os::AcceptLocal(listener_);
		if (!fd.Valid())
			return;
		if (!board_os::PeerIsSameUser(fd)) {
			console_.Note("vboard: refused a connection from another user");
			continue;
		}
		if (connections_.size() >= kMaxConnections)
			continue;
		auto connection = std::make_unique<Connection>();
		connection->fd = std::move(fd);
		connections_.push_back(std::move(connection));
	}
}

bool Server::Serve(Connection &connection)
{
	uint8_t buffer[16384];
	const long n = board_os::ReceiveSome(connection.fd, buffer, sizeof buffer);
	// -1 keeps the connection for a later round; 0 and other negatives drop it.
	if (n == -1)
		return true;
	if (n <= 0)
		return false;
	connection.reader.Feed({buffer, static_cast<std::size_t>(n)});
	// One read may complete several frames or none; the reader belongs to the connection, so a
	// partial frame carries over to the next read.
	while (auto payload = connection.reader.Next()) {
		const auto request = wire::DecodeRequest(*payload);
		if (!request) {
			console_.Note("vboard: dropped a connection that sent a malformed request");
			return false;
		}
		bool closeAfter = false;
		const std::vector<uint8_t> frame = wire::EncodeReply(service_.Dispatch(connection.peer, *request, closeAfter));
		// Counted anew for each reply: three requests in one read get 200 ms each.
		const auto deadline = std::chrono::steady_clock::now() + kReplySendLimit;
		if (board_os::SendAll(connection.fd, frame.data(), frame.size(), deadline) != board_os::IoStatus::Ok || closeAfter)
			return false;
	}
	if (connection.reader.Broken())
		console_.Note("vboard: dropped a connection that sent an oversized frame");
	return !connection.reader.Broken();
}

void Server::Drop(std::size_t index)
{
	// Must come before the erase, which destroys the connection and the peer inside it.
	service_.Gone(connections_[index]->peer);
	connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(index));
}

} // namespace vboard
