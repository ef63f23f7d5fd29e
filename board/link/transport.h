// The connection between the stand-in library and a board on this
// platform: a local stream socket on Unix, a named pipe on Windows, with
// the same functions either way.
#pragma once

#if defined(_WIN32)
#include "win32/named_pipe.h"
#else
#include "posix/unix_socket.h"
#endif
