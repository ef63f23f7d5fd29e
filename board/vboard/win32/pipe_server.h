// vboard's pipe side on Windows: accepts this user's connections on the
// board's named pipe and serves them in turns, the holder first, one request
// per connection per turn. Every read and write is overlapped, so a peer
// that stops reading holds up only itself: it is not served while its reply
// is still on the way, and dropped when that takes too long.
#pragma once

#include <memory>
#include <vector>

#include "board_service.h"
#include "os/win32/pipe_listener.h"

namespace vboard {

class PipeServer {
public:
	PipeServer(Board &board, std::unique_ptr<board_os::PipeListener> listener, Console &console);
	~PipeServer();

	// Serves until Ctrl+C (or the console closing) or Stop(). False when
	// the pipe could not be offered any more.
	bool Run();
	// Makes Run() return; safe from any thread.
	void Stop() const;

private:
	struct Connection;

	void Accept();
	// Moves `connection` one step on; false when it is to be dropped.
	bool Advance(Connection &connection);
	bool Complete(Connection &connection);
	bool Dispatch(Connection &connection, const std::vector<uint8_t> &payload);
	void DropStalled();
	void Drop(std::size_t index);
	// The turn order: the holder first, then the others as they came.
	std::vector<Connection *> TurnOrder() const;
	unsigned long WaitLimit() const;

	BoardService service_;
	std::unique_ptr<board_os::PipeListener> listener_;
	board_os::KernelHandle stop_;
	Console &console_;
	std::vector<std::unique_ptr<Connection>> connections_;
	std::string listenError_;
};

} // namespace vboard
