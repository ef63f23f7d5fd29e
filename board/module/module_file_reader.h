// Reading a module file from disk, bounded, before it goes to a board.
#pragma once

#include <cstdint>
#include <vector>

namespace atf {

enum class ReadResult {
	Ok,
	Unreadable, // missing, no permission, not a regular file, or a read error
	IsDirectory,
	Empty,
	TooBig,     // larger than kMaxModuleFileSize
};

// Reads the whole file at `path` into `bytes`. Never blocks on a FIFO or
// device node: anything but a regular file or directory is Unreadable.
ReadResult ReadModuleFile(const char *path, std::vector<uint8_t> &bytes);

} // namespace atf
