#include "boards_location.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace boards {
namespace {

// The environment as a program that runs with raised privileges must take
// it: not at all.
std::string Environment(const char *name)
{
	const char *value = ::secure_getenv(name);
	return value ? value : "";
}

} // namespace

std::vector<SearchPlace> SearchOrder()
{
	if (const std::string named = Environment("BRANTOR_BOARDS"); !named.empty())
		return {{named, "BRANTOR_BOARDS"}};
	std::vector<SearchPlace> places;
	// XDG_CONFIG_HOME counts only as an absolute path, as the XDG base
	// directory rules have it.
	if (const std::string config = Environment("XDG_CONFIG_HOME"); !config.empty() && config[0] == '/')
		places.push_back({config + "/brantor/boards.conf", "XDG_CONFIG_HOME"});
	else if (const std::string home = Environment("HOME"); !home.empty() && home[0] == '/')
		places.push_back({home + "/.config/brantor/boards.conf", "HOME"});
	places.push_back({"/etc/brantor/boards.conf", "system"});
	return places;
}

bool FileIsThere(const std::string &path)
{
	struct stat st {};
	return ::stat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

std::string WhyUntrusted(const std::string &path)
{
	struct stat st {};
	if (::stat(path.c_str(), &st) != 0)
		return "it cannot be looked at";
	if (st.st_uid != ::geteuid() && st.st_uid != 0)
		return "it belongs to another user";
	if ((st.st_mode & S_IWOTH) != 0)
		return "anyone may write it";
	return {};
}

} // namespace boards
