/*
 * Opens a file without blocking, lets only a regular one through and leaves the size bound to
 * ReadAtMost.
 */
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
	// Looks at the open descriptor, not the path, so the file checked is the file read even if the
	// path is replaced meanwhile.
	struct stat st {};
	if (::fstat(fd, &st) != 0)
		return ReadResult::Unreadable;
	if (S_ISDIR(st.st_mode))
		return ReadResult::IsDirectory;
	if (!S_ISREG(st.st_mode))
		return ReadResult::Unreadable;

	return ReadAtMost(maxSize, bytes, [fd](uint8_t *data, std::size_t size) -> long long {
		// A read that a signal interrupted is repeated, not reported as an error.
		for (;;) {
			const ssize_t n = ::read(fd, data, size);
			if (n >= 0 || errno != EINTR)
				return n;
		}
	});
}

} // namespace board_os
