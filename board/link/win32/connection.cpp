#include <windows.h>

#include "link/transport.h"

namespace board_os {

Connection::Connection(NativeHandle handle) : handle_(handle == INVALID_HANDLE_VALUE ? kNoHandle : handle) {}

Connection &Connection::operator=(Connection &&other) noexcept
{
	if (this != &other) {
		Reset();
		handle_ = other.Release();
	}
	return *this;
}

NativeHandle Connection::Release()
{
	const NativeHandle handle = handle_;
	handle_ = kNoHandle;
	return handle;
}

void Connection::Reset()
{
	if (handle_ != kNoHandle)
		::CloseHandle(handle_);
	handle_ = kNoHandle;
}

} // namespace board_os
