// vboard's socket side: accepts same-user connections on the board's
// socket and carries their bytes to and from the peer service (fair turns,
// one holder at a time, limits on idle and stuck peers), without ever
// blocking on a peer.
#pragma once

#include <functional>
#include <vector>

#include "board.h"
#include "board_snapshots.h"
#include "console.h"
#include "frame_inputs.h"
#include "event_poll.h"
#include "link/posix/unix_socket.h"
#include "peer_service.h"

namespace vboard {

class SerialPort;

class Server final : private PeerTransport {
public:
	// Gets what the display shows after each step of the loop, on the
	// server's thread.
	using ViewSink = std::function<void(const hd44780::View &, hd44780::Instant now)>;

	Server(Board &board, board_os::Fd listener, board_os::Fd signals, Console &console, ServiceLimits limits = {});

	void SetViewSink(ViewSink sink) { viewSink_ = std::move(sink); }
	// Serves the serial adapter too, from now on; `port` outlives Run().
	void AttachSerial(SerialPort &port);

	// Serves until SIGINT, SIGTERM or Stop().
	void Run();
	// Makes Run() return; safe from any thread.
	void Stop() const;

private:
	struct Link {
		board_os::Fd fd;
		uint32_t generation = 0; // tells a closed connection's events from its slot's next one
		bool readable = false;   // what it is watched for
		bool writable = false;
	};

	void HangUp(PeerId peer) override;
	void Close(PeerId peer);
	void Accept(ServiceTime now);
	void ReceiveFrom(PeerId peer, bool hungUp);
	void SendTo(PeerId peer, ServiceTime now);
	void Watch(PeerId peer);
	uint64_t Tag(PeerId peer) const;
	void Redraw();

	Board &board_;
	board_os::Fd listener_;
	board_os::Fd signals_;
	board_os::Fd stop_;
	Console &console_;
	FrameInputs drawn_; // what the console's frame was last built from
	ViewSink viewSink_;
	BoardSnapshots snapshots_;
	PeerService service_;
	board_os::EventPoll poll_;
	std::vector<Link> links_;
	SerialPort *serial_ = nullptr;
	bool acceptPaused_ = false; // the listener is not watched while the table has no room
	uint8_t buffer_[16384];
};

} // namespace vboard
