// A descriptor one thread can make readable to wake another thread's poll
// loop, e.g. to ask it to stop.
#pragma once

#include "link/posix/unix_socket.h"

namespace board_os {

// A non-blocking, close-on-exec event descriptor; invalid on failure.
Fd NewWakeup();

// Makes `wakeup` readable; safe from any thread.
void Wake(const Fd &wakeup);

} // namespace board_os
