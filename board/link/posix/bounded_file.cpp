#include "link/bounded_file.h"
#include "link/posix/unix_socket.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace board_os {

ReadResult ReadBoundedFile(const char *path, std::size_t maxSize, std::vector<uint8_t> &bytes)
{
	// O_NONBLOCK so that opening a FIFO cannot hang; it changes nothing
	// for a regular file.
	const Fd file(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
	if (!file.Valid())
		return errno == EISDIR ? ReadResult::IsDirectory : ReadResult::Unreadable;
	const int fd = file.Get();
	struct stat st {};
	if (::fstat(fd, &st) != 0)
		return ReadResult::Unreadable;
	if (S_ISDIR(st.st_mode))
		return ReadResult::IsDirectory;
	if (!S_ISREG(st.st_mode))
		return ReadResult::Unreadable;

	// Read one byte past the bound, so a file that grew after fstat is caught.
	std::vector<uint8_t> buffer(maxSize + 1);
	std::size_t filled = 0;
	while (filled < buffer.size()) {
		const ssize_t n = ::read(fd, buffer.data() + filled, buffer.size() - filled);
		if (n < 0 && errno == EINTR)
			continue;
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
