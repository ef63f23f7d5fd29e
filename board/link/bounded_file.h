// Reading a whole file of bounded size, such as a module file before it
// goes to a board.
#pragma once

#include <cstddef>
#include <cstdint>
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

} // namespace board_os
