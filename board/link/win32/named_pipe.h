// Named pipes on Windows: the transport of transport.h (one pipe name per
// board, byte streams, handles not inherited by child processes, same-user
// peers only, I/O bounded by a deadline: blocking calls that a watchdog
// cancels when they are due, io_deadline.h), and what the board's serving
// end (pipe_listener.h) and its hosts share: the admission pipe (and the
// owner record, owner_record.h). A host's end is synchronous; the board's ends are
// overlapped and served by its own loop.
#pragma once

#include <cstdint>
#include <string>

#include "link/transport.h"
#include "owner_record.h"

namespace board_os {

// The second pipe of the board owning `pipeName`, under the same security,
// named by a key found only in its owner record: programs that connect in a
// loop to the board's name cannot take its instances, so that a host finds
// one free there.
std::wstring AdmissionPipeName(const std::wstring &pipeName, uint64_t key);

// On the serving side: whether the connected client runs as this user.
bool ClientIsSameUser(const Connection &pipe);

} // namespace board_os
