// Reading a whole file of bounded size, such as a module file before it
// goes to a board.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace board_os {

enum class ReadResult {
	Ok,
	Unreadable, // missing, no permission, not a regular file, or a read error
	IsDirectory,
	Empty,
	TooBig, // larger than the bound
};

// Reads the whole file at `path`, at most `maxSize` bytes, into `bytes`.
// Never blocks on a FIFO or device node: anything but a regular file or
// directory is Unreadable.
ReadResult ReadBoundedFile(const char *path, std::size_t maxSize, std::vector<uint8_t> &bytes);

// The reading both platforms share, once the file is open: `readSome(data,
// size)` returns the bytes it read, 0 at the end of the file or -1 on an
// error. One byte past the bound is read, so that a file that grew after it
// was looked at is caught.
template <typename ReadSome>
ReadResult ReadAtMost(std::size_t maxSize, std::vector<uint8_t> &bytes, ReadSome readSome)
{
	std::vector<uint8_t> buffer(maxSize + 1);
	std::size_t filled = 0;
	while (filled < buffer.size()) {
		const long long n = readSome(buffer.data() + filled, buffer.size() - filled);
		if (n < 0)
			return ReadResult::Unreadable;
		if (n == 0)
			break;
		filled += static_cast<std::size_t>(n);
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
