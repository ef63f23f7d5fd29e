/*
 * Takes and closes a connection's kernel handle, folding both Win32 failure values into kNoHandle.
 */
#include <windows.h>

#include "link/transport.h"

namespace board_os {

Connection::Connection(NativeHandle handle) : handle_(handle == INVALID_HANDLE_VALUE ? kNoHandle : handle) {}

void Connection::Reset()
{
	if (handle_ != kNoHandle)
		::CloseHandle(handle_);
	handle_ = kNoHandle;
}

} // namespace board_os
