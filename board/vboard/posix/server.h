// vboard's socket side: accepts same-user connections on the board's
// socket and carries their bytes to and from the peer service (fair turns,
// one holder at a time, limits on idle and stuck peers), without ever
// blocking on a peer.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "board.h"
#include "board_snapshots.h"
#include "console.h"
#include "frame_inputs.h"
#include "event_poll.h"
#include "link/posix/unix_socket.h"
#include "lobby.h"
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
	// Drains the listen queue into the lobby; AdmitWaiting() then moves
	// from the lobby into the table what it has room for.
	void Accept(ServiceTime now);
	bool AdmitWaiting(ServiceTime now);
	void Admit(board_os::Fd fd, ServiceTime now);
	// The wait's limit of the server's own: the serial port, the lobby, a
	// paused listener; -1 for none.
	int OwnTimeoutMs() const;
	void ResumeAccepting(ServiceTime now);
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
	Lobby lobby_;
	SerialPort *serial_ = nullptr;
	// Out of descriptors with none to give up: the listener is left alone
	// until then.
	std::optional<ServiceTime> acceptPausedUntil_;
	uint8_t buffer_[16384];
};

} // namespace vboard
