#include "link/posix/trusted_dirs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace board_os {
namespace {

bool TrustedOwner(uid_t uid) { return uid == ::geteuid() || uid == 0; }

// `path` made absolute, with no empty or "." components; ".." kept as it is
// (the resolved walk below covers where it leads).
std::string Absolute(const std::string &path)
{
	if (!path.empty() && path[0] == '/')
		return path;
	char cwd[PATH_MAX];
	if (!::getcwd(cwd, sizeof cwd))
		return {};
	return std::string(cwd) + "/" + path;
}

// "/", "/a", "/a/b", ... for "/a/b".
std::vector<std::string> Prefixes(const std::string &absolute)
{
	std::vector<std::string> prefixes{"/"};
	std::string current;
	std::size_t start = 1;
	while (start <= absolute.size()) {
		std::size_t end = absolute.find('/', start);
		if (end == std::string::npos)
			end = absolute.size();
		const std::string part = absolute.substr(start, end - start);
		if (!part.empty() && part != ".") {
			current += "/" + part;
			prefixes.push_back(current);
		}
		start = end + 1;
	}
	return prefixes;
}

// One directory on the way: a symbolic link there must be trusted too (it
// cannot be changed, only replaced by whoever may write its directory, or
// by its owner in a sticky one); where it leads is walked separately.
std::string CheckOne(const std::string &path, bool &missing)
{
	struct stat st {};
	if (::lstat(path.c_str(), &st) != 0) {
		missing = errno == ENOENT;
		return path + ": " + std::strerror(errno);
	}
	if (S_ISLNK(st.st_mode)) {
		if (!TrustedOwner(st.st_uid))
			return path + " is a symbolic link of another user";
		if (::stat(path.c_str(), &st) != 0) {
			missing = errno == ENOENT;
			return path + ": " + std::strerror(errno);
		}
	}
	if (!S_ISDIR(st.st_mode))
		return path + " is not a directory";
	if (!TrustedOwner(st.st_uid))
		return path + " belongs to another user";
	if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
		return "other users may change " + path;
	return {};
}

std::string CheckAll(const std::string &absolute, bool &missing)
{
	for (const std::string &prefix : Prefixes(absolute))
		if (std::string why = CheckOne(prefix, missing); !why.empty())
			return why;
	return {};
}

} // namespace

std::string UntrustedDirectory(const std::string &dir, bool &missing)
{
	missing = false;
	const std::string absolute = Absolute(dir);
	if (absolute.empty())
		return dir + ": " + std::strerror(errno);
	if (std::string why = CheckAll(absolute, missing); !why.empty())
		return why;
	char resolved[PATH_MAX];
	if (!::realpath(absolute.c_str(), resolved)) {
		missing = errno == ENOENT;
		return dir + ": " + std::strerror(errno);
	}
	return CheckAll(resolved, missing);
}

} // namespace board_os
