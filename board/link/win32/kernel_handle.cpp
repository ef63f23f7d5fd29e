/*
 * Owns one kernel handle, with null for none, whichever value a failed call returned.
 */
#include "kernel_handle.h"

#include <windows.h>

namespace board_os {

KernelHandle::KernelHandle(void *handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}

KernelHandle &KernelHandle::operator=(KernelHandle &&other) noexcept
{
	if (this != &other) {
		Reset();
		handle_ = other.Release();
	}
	return *this;
}

void *KernelHandle::Release()
{
	void *handle = handle_;
	handle_ = nullptr;
	return handle;
}

void KernelHandle::Reset()
{
	if (handle_)
		::CloseHandle(handle_);
	handle_ = nullptr;
}

// Manual-reset and initially unsignalled: once set, it stays set until ResetEvent. Invalid when
// creation fails.
KernelHandle NewEvent() { return KernelHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr)); }

} // namespace board_os
