// Which candidate of the module search counts, on Linux.
#include <sys/stat.h>
#include <unistd.h>

#include "module_search.h"

namespace quasel {

// A regular file that this process may read and that grants read
// permission to someone: root passes access() for every file, and a
// mode-0000 file is meant to be read by nobody.
bool IsReadableRegularFile(const std::string &path)
{
	struct stat st {};
	if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
		return false;
	if ((st.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) == 0)
		return false;
	return access(path.c_str(), R_OK) == 0;
}

} // namespace quasel
