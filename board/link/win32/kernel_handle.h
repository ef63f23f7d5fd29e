// Ownership of Windows kernel handles, without pulling <windows.h> into
// every file that holds one.
#pragma once

namespace board_os {

// Owns one kernel handle (pipe, event, mutex, process); null or
// INVALID_HANDLE_VALUE mean none.
class KernelHandle {
public:
	KernelHandle() = default;
	explicit KernelHandle(void *handle);
	~KernelHandle() { Reset(); }
	KernelHandle(KernelHandle &&other) noexcept : handle_(other.Release()) {}
	KernelHandle &operator=(KernelHandle &&other) noexcept;
	KernelHandle(const KernelHandle &) = delete;
	KernelHandle &operator=(const KernelHandle &) = delete;

	void *Get() const { return handle_; }
	bool Valid() const { return handle_ != nullptr; }
	void *Release();
	void Reset();

private:
	void *handle_ = nullptr;
};

// A new manual-reset event, not signalled; invalid on failure.
KernelHandle NewEvent();

} // namespace board_os
