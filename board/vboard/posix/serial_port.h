// The serial adapter on a pseudo-terminal: the link at the user's path,
// the terminal's master end in the board's event loop, and the adapter that
// carries its bytes to the controller. Unix only.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "board.h"
#include "event_poll.h"
#include "pseudo_terminal.h"
#include "serial_adapter.h"

namespace vboard {

class SerialPort {
public:
	// A new terminal with `path` linked to it; nothing (with `error` set)
	// when either is refused.
	static std::unique_ptr<SerialPort> Open(Board &board, const std::string &path, const framing::Framing &framing,
	                                        std::string &error);
	~SerialPort() { RemoveLink(); }
	SerialPort(const SerialPort &) = delete;
	SerialPort &operator=(const SerialPort &) = delete;

	// The loop's poll to watch the terminal on, under `tag`.
	void Attach(board_os::EventPoll &poll, uint64_t tag);
	// Takes what the peer sent (refused while `held`: a host holds the
	// board, and then at most kHeldReadLimit bytes a turn, so that the
	// holder's requests are served in between however fast a peer writes),
	// writes what is due, and watches for what comes next.
	void Serve(bool held);
	static constexpr std::size_t kHeldReadLimit = 4096;
	// After a read the terminal is read again this much later at the
	// earliest: a peer writing a byte at a time (as LCDd does) is taken in
	// batches, one wake-up per tick instead of one per byte, and the
	// terminal's own buffer holds what comes meanwhile.
	static constexpr std::chrono::milliseconds kReadTick{2};
	// How long the loop may wait before Serve() has work without new input
	// (milliseconds; -1: only input brings work).
	int TimeoutMs() const;
	// Whether the adapter drives the display: a peer has the terminal open,
	// or bytes it sent are still on their way (in the terminal, or waiting
	// for the controller), whenever it closed.
	bool Driving() const { return !adapter_.Idle() || terminal_.PeerOrInput(); }
	// Before a snapshot: when no host holds the board and the peer has closed
	// the terminal but what it wrote is still on its way, takes it in and
	// waits until the controller has it (kSettleLimit at most), so that what
	// a program wrote just before it ended is what the snapshot shows.
	void Settle(bool held);
	static constexpr std::chrono::milliseconds kSettleLimit{100};
	SerialStatus Status() const;
	void RemoveLink();

private:
	SerialPort(Board &board, board_os::PseudoTerminal terminal, std::string path, const framing::Framing &framing);
	std::size_t ReadSome(bool held, std::size_t budget);
	void Watch(bool open);

	enum class Watched { No, HangUp, Input };

	Board &board_;
	board_os::PseudoTerminal terminal_;
	std::string path_;
	bool linked_ = true;
	SerialAdapter adapter_;
	board_os::EventPoll *poll_ = nullptr;
	uint64_t tag_ = 0;
	Watched watched_ = Watched::No;
	hd44780::Instant readAfter_{}; // the next read tick
	bool peer_ = false;            // bytes of the present peer are being taken: its decoder state is kept
	uint8_t buffer_[4096];
};

} // namespace vboard
