#include "picture_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vboard {
namespace {

std::string Cannot(const std::string &path, int error) { return "cannot write " + path + ": " + std::strerror(error); }

// A name of its own beside `path`, created afresh (never an existing file
// or link); its descriptor, -1 with errno set when none can be made.
int CreateBeside(const std::string &path, std::string &created)
{
	for (int attempt = 0; attempt < 100; ++attempt) {
		created = path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
		const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
		if (fd >= 0 || errno != EEXIST)
			return fd;
	}
	errno = EEXIST;
	return -1;
}

bool WriteAll(int fd, std::string_view bytes)
{
	while (!bytes.empty()) {
		const ssize_t n = ::write(fd, bytes.data(), bytes.size());
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		bytes.remove_prefix(static_cast<std::size_t>(n));
	}
	return true;
}

} // namespace

std::string PictureTargetProblem(const std::string &path)
{
	if (path.empty())
		return "--png wants the path of the file to write";
	struct stat st {};
	if (::lstat(path.c_str(), &st) != 0)
		return errno == ENOENT ? std::string() : Cannot(path, errno);
	if (S_ISLNK(st.st_mode))
		return "will not write " + path + ": it is a symbolic link (remove it, or give the file itself)";
	if (S_ISDIR(st.st_mode))
		return "will not write " + path + ": it is a directory";
	if (!S_ISREG(st.st_mode))
		return "will not write " + path + ": it is not a regular file (a FIFO, a device or a socket)";
	return {};
}

bool WritePictureFile(const std::string &path, std::string_view bytes, std::string &error)
{
	if (error = PictureTargetProblem(path); !error.empty())
		return false;
	std::string created;
	const int fd = CreateBeside(path, created);
	if (fd < 0) {
		error = Cannot(path, errno);
		return false;
	}
	const bool written = WriteAll(fd, bytes);
	const int writeError = errno;
	const bool closed = ::close(fd) == 0;
	// rename() replaces whatever took PATH meanwhile as a name: a link put
	// there is replaced, not followed; a directory refuses.
	if (!written || !closed || ::rename(created.c_str(), path.c_str()) != 0) {
		error = Cannot(path, !written ? writeError : errno);
		::unlink(created.c_str());
		return false;
	}
	return true;
}

} // namespace vboard
