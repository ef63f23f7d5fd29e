// vboard's socket side: accepts same-user connections, lets one of them
// hold the board at a time, answers snapshots for anyone, and drops a
// connection that sends something malformed without disturbing the others.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "board_service.h"
#include "os/unix_socket.h"

namespace vboard {

class Server {
public:
	// Gets what the display shows after each step of the loop, on the
	// server's thread.
	using ViewSink = BoardService::ViewSink;

	Server(Board &board, board_os::Fd listener, board_os::Fd signals, Console &console);

	void SetViewSink(ViewSink sink) { service_.SetViewSink(std::move(sink)); }

	// Serves until SIGINT, SIGTERM or Stop().
	void Run();
	// Makes Run() return; safe from any thread.
	void Stop() const;

private:
	struct Connection {
		board_os::Fd fd;
		wire::FrameReader reader;
		BoardService::Peer peer;
	};

	void Accept();
	// False when the connection is to be dropped.
	bool Serve(Connection &connection);
	void Drop(std::size_t index);

	BoardService service_;
	board_os::Fd listener_;
	board_os::Fd signals_;
	board_os::Fd stop_;
	Console &console_;
	std::vector<std::unique_ptr<Connection>> connections_;
};

} // namespace vboard
