// The module search environment on Linux: the program's directory from
// /proc/self/exe, the current directory, the data directories and PATH.
#include "module_search.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

#ifndef QUASEL_DATADIR
#define QUASEL_DATADIR "/usr/local/share/quasel"
#endif

namespace quasel {
namespace {

std::string ProgramDirectory()
{
	char exe[PATH_MAX];
	const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
	if (n <= 0)
		return {};
	std::string path(exe, static_cast<std::size_t>(n));
	const std::size_t slash = path.rfind('/');
	return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::string CurrentDirectory()
{
	char cwd[PATH_MAX];
	return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

std::vector<std::string> DataDirectories()
{
	std::vector<std::string> dirs{QUASEL_DATADIR};
	if (dirs.front() != "/usr/share/quasel")
		dirs.emplace_back("/usr/share/quasel");
	return dirs;
}

} // namespace

SearchEnvironment CurrentSearchEnvironment()
{
	const char *path = std::getenv("PATH");
	return SearchEnvironment{ProgramDirectory(), CurrentDirectory(), DataDirectories(), path ? path : ""};
}

} // namespace quasel
