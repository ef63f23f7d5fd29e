// Finding the module file "Quasel.atf": which directories, in which order,
// and which candidate counts.
#pragma once

#include <string>
#include <vector>

#include "module_file.h"

namespace quasel {

// Where the search looks, as the running process sees it.
struct SearchEnvironment {
	std::string programDir;            // directory of the running program
	std::string currentDir;            // the current directory
	std::vector<std::string> dataDirs; // the library's data directories
	std::string pathVariable;          // the value of PATH
};

// The directories to search, in order: program, current, data, then PATH.
// Relative PATH entries are taken against the current directory; an empty
// entry means the current directory.
std::vector<std::string> SearchDirectories(const SearchEnvironment &env);

// Copies into `out` the full path of the first candidate in `dirs` named
// `name` that is a regular file with read permission and whose path fits
// kMaxPath. Returns false, with `out` empty, when there is none.
bool FindInDirectories(const std::vector<std::string> &dirs, const char *name, char (&out)[kMaxPath]);

// The search environment of this process (platform code).
SearchEnvironment CurrentSearchEnvironment();

// Whether the file at `path` is a candidate: a regular file this process may
// read, with read permission for someone (platform code).
bool IsReadableRegularFile(const std::string &path);

} // namespace quasel
