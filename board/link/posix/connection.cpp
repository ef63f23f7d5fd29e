/*
 * Owns one descriptor; Reset forgets it after closing, so a second Reset does nothing.
 */
#include <unistd.h>

#include "link/transport.h"

namespace board_os {

Connection::Connection(NativeHandle handle) : handle_(handle < 0 ? kNoHandle : handle) {}

void Connection::Reset()
{
	if (handle_ != kNoHandle)
		::close(handle_);
	handle_ = kNoHandle;
}

} // namespace board_os
