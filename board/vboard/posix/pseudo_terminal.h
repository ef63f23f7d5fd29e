// A pseudo-terminal whose other end a program opens as if it were a serial
// device: the master end is kept here, raw, non-blocking and close-on-exec;
// the slave is the user's own (mode 0600).
//
// Whether a peer has the slave open is read from the master: with no slave
// descriptor open anywhere the master reports a hang-up. The slave is opened
// and closed once when the terminal is made, so that this holds from the
// start (a slave never opened reports no hang-up).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "link/posix/unix_socket.h"

namespace board_os {

class PseudoTerminal {
public:
	// A new terminal; invalid (Valid() false, `error` set) when none can be made.
	static PseudoTerminal Make(std::string &error);

	bool Valid() const { return master_.Valid(); }
	const Fd &Master() const { return master_; }
	// The slave's device path, e.g. /dev/pts/3.
	const std::string &SlaveName() const { return slaveName_; }

	// Whether some process has the slave open now.
	bool PeerOpen() const;
	// Reads what the peer wrote: the count, 0 when nothing is waiting (or
	// the peer has closed and everything is read), -1 on another error.
	long Read(uint8_t *buffer, std::size_t size) const;

private:
	Fd master_;
	std::string slaveName_;
};

} // namespace board_os
