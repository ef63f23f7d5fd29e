// vboard's pipe side on Windows: accepts this user's connections on the
// board's named pipe and carries their bytes to and from the peer service
// (fair turns, one holder at a time, limits on idle and stuck peers). All
// pipe I/O is overlapped, so no peer ever blocks the board.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board.h"
#include "console.h"
#include "frame_inputs.h"
#include "link/win32/pipe_listener.h"
#include "peer_service.h"
#include "text_snapshots.h"
#include "waiting_pipes.h"

namespace vboard {

class PipeServer final : private PeerTransport {
public:
	PipeServer(Board &board, std::unique_ptr<board_os::PipeListener> listener, Console &console,
	           ServiceLimits limits = WindowsLimits());
	~PipeServer() override;

	// Serves until Ctrl+C (or the console closing) or Stop(). False when
	// the pipe could not be offered any more.
	bool Run();
	// Makes Run() return; safe from any thread.
	void Stop() const;

	// One wait covers at most 64 handles: the server's own (two, and one per
	// waiting pipe instance) and a read and a write event per connection
	// leave room for 27 connections.
	static ServiceLimits WindowsLimits();

private:
	struct Link;

	void HangUp(PeerId peer) override;
	void Close(PeerId peer);
	void Accept(bool admissionOnly);
	bool AdmitWaiting(ServiceTime now);
	std::optional<PeerId> SilentPeerToReplace() const;
	// Takes what the link's finished operations did to the service and
	// starts the next ones (the reply waiting, a read when input is wanted)
	// until one is in flight. True when bytes arrived.
	bool Pump(PeerId peer, ServiceTime now);
	// The peer's pipe broke or it went away.
	void Lost(PeerId peer);
	void Redraw();

	Board &board_;
	std::unique_ptr<board_os::PipeListener> listener_;
	board_os::KernelHandle stop_;
	Console &console_;
	FrameInputs drawn_; // what the console's frame was last built from
	TextSnapshots snapshots_;
	PeerService service_;
	std::vector<std::unique_ptr<Link>> links_; // by service slot
	std::string listenError_;
	WaitingPipes waiting_; // connected hosts the table has no room for yet
};

} // namespace vboard
