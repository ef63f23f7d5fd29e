/*
 * Turns a search environment into an ordered directory list, then probes that list for a file. The
 * first acceptable candidate ends the search, so list order decides the result.
 */
#include "module_search.h"

#include <cstring>

namespace quasel {
namespace {

std::string Join(const std::string &dir, const char *name)
{
	if (dir.empty() || dir.back() == '/')
		return dir + name;
	return dir + '/' + name;
}

std::string Absolute(const std::string &dir, const std::string &currentDir)
{
	if (dir.empty())
		return currentDir;
	if (dir.front() == '/')
		return dir;
	return Join(currentDir, dir.c_str());
}

} // namespace

std::vector<std::string> SearchDirectories(const SearchEnvironment &env)
{
	std::vector<std::string> dirs;
	if (!env.programDir.empty())
		dirs.push_back(env.programDir);
	if (!env.currentDir.empty())
		dirs.push_back(env.currentDir);
	for (const std::string &dir : env.dataDirs)
		dirs.push_back(dir);

	const std::string &path = env.pathVariable;
	std::size_t start = 0;
	// A start equal to the size still runs: "/a:" yields "/a", then the current directory for the
	// empty tail. An empty PATH adds nothing.
	while (start <= path.size() && !path.empty()) {
		std::size_t end = path.find(':', start);
		if (end == std::string::npos)
			end = path.size();
		dirs.push_back(Absolute(path.substr(start, end - start), env.currentDir));
		start = end + 1;
	}
	return dirs;
}

bool FindInDirectories(const std::vector<std::string> &dirs, const char *name, char (&out)[kMaxPath])
{
	out[0] = '\0';
	for (const std::string &dir : dirs) {
		// Joining an empty directory would give the bare name, a relative path.
		if (dir.empty())
			continue;
		const std::string candidate = Join(dir, name);
		// At most 259 characters fit beside the terminator; a longer candidate is skipped and the
		// search goes on.
		if (candidate.size() >= kMaxPath || !IsReadableRegularFile(candidate))
			continue;
		std::memcpy(out, candidate.c_str(), candidate.size() + 1);
		return true;
	}
	return false;
}

} // namespace quasel
