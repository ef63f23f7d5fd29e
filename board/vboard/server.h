// vboard's socket side: accepts same-user connections, lets one of them
// hold the board at a time, answers snapshots for anyone, and drops a
// connection that sends something malformed without disturbing the others.
#pragma once

#include <memory>
#include <vector>

#include "board.h"
#include "console.h"
#include "os/unix_socket.h"

namespace vboard {

class Server {
public:
	Server(Board &board, board_os::Fd listener, board_os::Fd signals, Console &console);

	// Serves until SIGINT or SIGTERM.
	void Run();

private:
	struct Connection {
		board_os::Fd fd;
		wire::FrameReader reader;
		bool holder = false;
	};

	void Accept();
	// False when the connection is to be dropped.
	bool Serve(Connection &connection);
	wire::Reply Dispatch(Connection &connection, const wire::Request &request, bool &closeAfter);
	void Drop(std::size_t index);
	void Redraw();

	Board &board_;
	board_os::Fd listener_;
	board_os::Fd signals_;
	Console &console_;
	std::vector<std::unique_ptr<Connection>> connections_;
	bool held_ = false;
};

} // namespace vboard
