#include "socket_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace board_os {
namespace {

std::string ChosenDirectory()
{
	const char *overrideDir = std::getenv(kSocketDirVariable);
	if (overrideDir && *overrideDir)
		return overrideDir;
	const char *runtime = std::getenv("XDG_RUNTIME_DIR");
	if (runtime && runtime[0] == '/')
		return std::string(runtime) + "/vboard";
	return "/tmp/vboard-" + std::to_string(::geteuid());
}

std::string CheckPrivate(const std::string &dir)
{
	struct stat st {};
	if (::lstat(dir.c_str(), &st) != 0)
		return dir + ": " + std::strerror(errno);
	if (!S_ISDIR(st.st_mode))
		return dir + ": not a directory";
	if (st.st_uid != ::geteuid())
		return dir + ": owned by another user";
	if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
		return dir + ": open to other users (mode must be 0700)";
	return {};
}

} // namespace

SocketDir ResolveSocketDir(bool create)
{
	const std::string dir = ChosenDirectory();
	if (create && ::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
		return {{}, dir + ": " + std::strerror(errno)};
	if (std::string error = CheckPrivate(dir); !error.empty())
		return {{}, error};
	return {dir, {}};
}

std::string BoardSocketPath(const std::string &dir, uint32_t board)
{
	return dir + "/board-" + std::to_string(board) + ".sock";
}

} // namespace board_os
