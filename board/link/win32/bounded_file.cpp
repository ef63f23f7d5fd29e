// The Windows side of bounded_file.h. The path is in the ANSI code page,
// as the board library's callers pass it.
#include "link/bounded_file.h"

#include <windows.h>

#include "kernel_handle.h"

namespace board_os {

ReadResult ReadBoundedFile(const char *path, std::size_t maxSize, std::vector<uint8_t> &bytes)
{
	const DWORD attributes = ::GetFileAttributesA(path);
	if (attributes == INVALID_FILE_ATTRIBUTES)
		return ReadResult::Unreadable;
	if (attributes & FILE_ATTRIBUTE_DIRECTORY)
		return ReadResult::IsDirectory;
	const KernelHandle file(::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
	                                      FILE_ATTRIBUTE_NORMAL, nullptr));
	// Only files on a disk: a pipe or device name could block or never end.
	if (!file.Valid() || ::GetFileType(file.Get()) != FILE_TYPE_DISK)
		return ReadResult::Unreadable;

	return ReadAtMost(maxSize, bytes, [&file](uint8_t *data, std::size_t size) -> long long {
		const DWORD chunk = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
		DWORD n = 0;
		return ::ReadFile(file.Get(), data, chunk, &n, nullptr) ? static_cast<long long>(n) : -1;
	});
}

} // namespace board_os
