// Termination requests (SIGINT, SIGTERM) as a descriptor a poll loop can
// wait on, and SIGPIPE ignored.
#pragma once

#include "link/posix/unix_socket.h"

namespace board_os {

// Blocks SIGINT and SIGTERM for the process and returns a descriptor that
// becomes readable when one arrives. Call before starting any thread.
Fd TerminationSignals();

// Drains the pending signals from the descriptor.
void DrainSignals(const Fd &signals);

// Lets short sleeps end close to their due time (the default timer slack
// adds up to 50 us to each sleep, more than an instruction takes).
void UsePreciseSleeps();

} // namespace board_os
