/*
 * Chooses the directory for the boards' sockets from the environment and checks it before anyone
 * uses it. ResolveSocketDir takes the candidate directories, has the outermost one's parent
 * checked, then makes (if asked) and checks each in turn. Failures come back as text for the user,
 * with a flag telling whether something was simply not there.
 */
#include "link/socket_dir.h"

#include "link/posix/trusted_dirs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace board_os {
namespace {

std::string DefaultDirectory()
{
	const char *runtime = std::getenv("XDG_RUNTIME_DIR");
	// An unset, empty or relative value falls back to a directory in /tmp that carries the user's
	// id.
	if (runtime && runtime[0] == '/')
		return std::string(runtime) + "/vboard";
	return "/tmp/vboard-" + std::to_string(::geteuid());
}

// The directories to go through, outermost first (the last is the socket
// directory), or why $VBOARD_DIR names none.
struct Chosen {
	std::vector<std::string> dirs;
	std::string error;
};

Chosen ChosenDirectories()
{
	const char *value = std::getenv(kSocketDirVariable);
	if (!value || !*value)
		return {{DefaultDirectory()}, {}};
	const std::string text = value;
	const std::string quoted = std::string(kSocketDirVariable) + "=" + text;
	if (text.find('/') == std::string::npos) {
		// Either would lead out of the set's own place: to the default directory itself or to its
		// parent.
		if (text == "." || text == "..")
			return {{}, quoted + " is not a name for a set of boards (pick a name without '/', or a path from /)"};
		// With XDG_RUNTIME_DIR=/run/user/1000, the name "test" gives /run/user/1000/vboard, then
		// /run/user/1000/vboard/test.
		return {{DefaultDirectory(), DefaultDirectory() + "/" + text}, {}};
	}
	if (text[0] != '/')
		return {{},
		        quoted + " is a relative path, which names another directory from each current directory "
		                 "(give the path from /, or a name without '/' for a set of boards of your own)"};
	return {{text}, {}};
}

std::string Mode(mode_t mode)
{
	char text[8];
	std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
	return text;
}

std::string CheckPrivate(const std::string &dir, bool &missing)
{
	const std::string name = "socket directory " + dir;
	struct stat st {};
	// lstat does not follow a symbolic link, so a link in the directory's place fails the
	// directory test below.
	if (::lstat(dir.c_str(), &st) != 0) {
		missing = errno == ENOENT;
		return name + ": " + std::strerror(errno);
	}
	if (!S_ISDIR(st.st_mode))
		return name + " is not a directory (remove it, or set " + kSocketDirVariable + " to another directory)";
	if (st.st_uid != ::geteuid())
		return name + " belongs to another user (set " + kSocketDirVariable + " to a directory of your own)";
	// One permission bit for group or others is enough to refuse: 0700 passes, 0710 does not.
	if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
		return name + " is open to other users (mode " + Mode(st.st_mode) + "; make it private with: chmod 700 " + dir + ")";
	return {};
}

} // namespace

SocketDir ResolveSocketDir(bool create)
{
	const Chosen chosen = ChosenDirectories();
	if (chosen.dirs.empty())
		return {{}, chosen.error, false};
	// Whoever may change a directory on the way could put another
	// directory, with another board's socket, in its place.
	const std::string &outermost = chosen.dirs.front();
	// "/tmp/vboard-1000" gives "/tmp"; for "/vboard" the slash is at 0, and the minimum of 1 keeps
	// "/" instead of an empty string.
	const std::string parent = outermost.substr(0, std::max<std::size_t>(outermost.find_last_of('/'), 1));
	bool parentMissing = false;
	if (std::string why = UntrustedDirectory(parent, parentMissing); !why.empty())
		return {{},
		        "socket directory " + chosen.dirs.back() + ": " + why + " (set " + kSocketDirVariable +
		            " to a directory of your own)",
		        parentMissing};
	for (const std::string &dir : chosen.dirs) {
		// mkdir makes one level only, hence the outermost first. A directory that already exists
		// is no failure here, but it must still pass CheckPrivate.
		if (create && ::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
			return {{}, "cannot make socket directory " + dir + ": " + std::strerror(errno), false};
		bool missing = false;
		if (std::string error = CheckPrivate(dir, missing); !error.empty())
			return {{}, error, missing};
	}
	return {chosen.dirs.back(), {}, false};
}

std::string BoardSocketPath(const std::string &dir, uint32_t board) { return dir + "/board-" + std::to_string(board) + ".sock"; }

} // namespace board_os
