// The module search environment on Linux: the program's directory from
// /proc/self/exe, the current directory, the data directories and PATH.
#include "module_search.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

#ifndef QUASEL_DATADIR
#define QUASEL_DATADIR "/usr/local/share/quasel"
#endif

namespace quasel {
namespace {

std::string DirectoryOf(const std::string &path)
{
	const std::size_t slash = path.rfind('/');
	return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::string ProgramDirectory()
{
	char exe[PATH_MAX];
	const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
	if (n <= 0)
		return {};
	return DirectoryOf(std::string(exe, static_cast<std::size_t>(n)));
}

std::string CurrentDirectory()
{
	char cwd[PATH_MAX];
	return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

// The install prefix of a library directory: <prefix>/lib, <prefix>/lib64 or
// <prefix>/lib/<multiarch>. Empty for any other directory.
std::string PrefixOfLibraryDirectory(const std::string &dir)
{
	const std::string name = dir.substr(dir.rfind('/') + 1);
	if (name == "lib" || name == "lib64")
		return DirectoryOf(dir);
	const std::string parent = DirectoryOf(dir);
	if (parent.substr(parent.rfind('/') + 1) == "lib")
		return DirectoryOf(parent);
	return {};
}

// <prefix>/share/quasel of the prefix this library is installed in, found
// from the library's own file: an install moved to another prefix, or
// unpacked into a scratch root, still finds its module. Empty when the
// library does not sit in a library directory.
std::string OwnDataDirectory()
{
	Dl_info info{};
	char real[PATH_MAX];
	if (dladdr(reinterpret_cast<void *>(&OwnDataDirectory), &info) == 0 || !info.dli_fname || !realpath(info.dli_fname, real))
		return {};
	const std::string prefix = PrefixOfLibraryDirectory(DirectoryOf(real));
	return prefix.empty() || prefix == "/" ? std::string() : prefix + "/share/quasel";
}

std::vector<std::string> DataDirectories()
{
	std::vector<std::string> dirs;
	for (std::string dir : {OwnDataDirectory(), std::string(QUASEL_DATADIR), std::string("/usr/share/quasel")})
		if (!dir.empty() && std::find(dirs.begin(), dirs.end(), dir) == dirs.end())
			dirs.push_back(std::move(dir));
	return dirs;
}

} // namespace

SearchEnvironment CurrentSearchEnvironment()
{
	const char *path = std::getenv("PATH");
	return SearchEnvironment{ProgramDirectory(), CurrentDirectory(), DataDirectories(), path ? path : ""};
}

} // namespace quasel
