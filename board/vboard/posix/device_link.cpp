/*
 * Makes and removes a symbolic link to a pseudo-terminal's slave, judging what is at the path by
 * lstat and readlink, so the link itself is examined and not what it points to. Making one checks
 * the directory, clears a stale link of the same user, then lets symlink() decide. Removal
 * compares the stored target first.
 */
#include "device_link.h"

#include "link/posix/trusted_dirs.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace board_os {
namespace {

constexpr const char kPtyPrefix[] = "/dev/pts/";

std::string DirectoryOf(const std::string &path)
{
	const auto slash = path.find_last_of('/');
	// "lcd" gives ".", "/lcd" gives "/" and "/tmp/lcd" gives "/tmp".
	if (slash == std::string::npos)
		return ".";
	return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LinkTarget(const std::string &path)
{
	char target[PATH_MAX];
	const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
	// readlink() adds no terminating null, so the count sets the length. A failure gives an empty
	// string, which fails the prefix test in StaleLink and LiveLink.
	return n < 0 ? std::string() : std::string(target, static_cast<std::size_t>(n));
}

std::string CheckDirectory(const std::string &path)
{
	bool missing = false;
	if (const std::string why = UntrustedDirectory(DirectoryOf(path), missing); !why.empty())
		return "cannot make the serial link " + path + ": " + why + " (use a directory of your own)";
	return {};
}

// A link of ours to a pseudo-terminal that is gone: left by a board that died.
bool StaleLink(const std::string &path, const struct stat &st)
{
	if (!S_ISLNK(st.st_mode) || st.st_uid != ::geteuid())
		return false;
	const std::string target = LinkTarget(path);
	struct stat device {};
	// Only ENOENT proves the terminal gone; after another error, such as EACCES, the link stays.
	return target.rfind(kPtyPrefix, 0) == 0 && ::lstat(target.c_str(), &device) != 0 && errno == ENOENT;
}

// A link of ours to a pseudo-terminal that is there: another board's.
bool LiveLink(const std::string &path)
{
	struct stat st {};
	if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || st.st_uid != ::geteuid())
		return false;
	const std::string target = LinkTarget(path);
	struct stat device {};
	return target.rfind(kPtyPrefix, 0) == 0 && ::lstat(target.c_str(), &device) == 0 && S_ISCHR(device.st_mode);
}

} // namespace

bool MakeDeviceLink(const std::string &path, const std::string &target, std::string &error)
{
	if (path.empty() || path.back() == '/') {
		error = "--serial wants the path of the link to make, not a directory";
		return false;
	}
	if (error = CheckDirectory(path); !error.empty())
		return false;
	struct stat st {};
	if (::lstat(path.c_str(), &st) == 0 && StaleLink(path, st))
		::unlink(path.c_str());
	// symlink() never replaces what is there: a file made in between is refused too.
	if (::symlink(target.c_str(), path.c_str()) != 0) {
		// errno is tested before LiveLink runs, as its own system calls may overwrite it.
		error = errno != EEXIST  ? "cannot make the serial link " + path + ": " + std::strerror(errno)
		        : LiveLink(path) ? path + " is the serial link of another running board (end that one, or pick another path)"
		                         : path + " exists and is not a link vboard left behind (remove it, or pick another path)";
		return false;
	}
	return true;
}

void RemoveDeviceLinkIfOwn(const std::string &path, const std::string &target)
{
	struct stat st {};
	if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || st.st_uid != ::geteuid())
		return;
	// A board that took over the path links to a different slave name, so its link stays.
	if (LinkTarget(path) == target)
		::unlink(path.c_str());
}

} // namespace board_os
