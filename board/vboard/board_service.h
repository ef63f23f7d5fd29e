// What vboard does with its hosts' requests, whatever carries them: one
// connection at a time holds the board and drives it, anyone may ask for a
// snapshot, and the holder going away releases the board with the display
// and the module as they are, as on a board whose host went away.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "board.h"
#include "console.h"

namespace vboard {

class BoardService {
public:
	// Gets what the display shows after each step, on the serving thread.
	using ViewSink = std::function<void(const hd44780::View &, hd44780::Instant now)>;
	// The display's picture as PNG bytes; empty when it cannot be made.
	using PictureMaker = std::function<std::vector<uint8_t>(const hd44780::View &, hd44780::Instant now)>;

	// Without a picture maker, picture snapshots are not supported.
	BoardService(Board &board, Console &console, PictureMaker picture = {});

	void SetViewSink(ViewSink sink) { viewSink_ = std::move(sink); }

	// One connection's standing with the board.
	struct Peer {
		bool holder = false;
	};

	// Carries out one request of `peer`. `closeAfter` is set when the
	// connection is to end once the reply is sent.
	wire::Reply Dispatch(Peer &peer, const wire::Request &request, bool &closeAfter);
	// `peer`'s connection has ended.
	void Gone(const Peer &peer);

	bool Held() const { return held_; }
	Console &Output() { return console_; }
	// Shows the display on the console and to the view sink.
	void Redraw();

private:
	wire::Reply Snapshot(wire::SnapshotKind kind) const;

	Board &board_;
	Console &console_;
	PictureMaker picture_;
	ViewSink viewSink_;
	bool held_ = false;
};

} // namespace vboard
