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

	// Read one byte past the bound, so a file that grew meanwhile is caught.
	std::vector<uint8_t> buffer(maxSize + 1);
	std::size_t filled = 0;
	while (filled < buffer.size()) {
		DWORD n = 0;
		if (!::ReadFile(file.Get(), buffer.data() + filled, static_cast<DWORD>(buffer.size() - filled), &n, nullptr))
			return ReadResult::Unreadable;
		if (n == 0)
			break;
		filled += n;
	}
	if (filled == 0)
		return ReadResult::Empty;
	if (filled > maxSize)
		return ReadResult::TooBig;
	buffer.resize(filled);
	bytes = std::move(buffer);
	return ReadResult::Ok;
}

} // namespace board_os
