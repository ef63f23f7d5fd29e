// The module search on Windows: the system's own path search, with no path
// and no extension of the library's, so that the standard order applies
// (the program's directory, the current directory, the system directories,
// then each directory of PATH).
#include <windows.h>

#include "module_file.h"

namespace quasel {

bool FindModuleFile(char (&path)[kMaxPath])
{
	const DWORD length = SearchPathA(nullptr, kModuleFileName, nullptr, kMaxPath, path, nullptr);
	// 0: not found. A length of kMaxPath or more is the size a path that did
	// not fit would need; the buffer holds nothing usable then.
	if (length == 0 || length >= kMaxPath) {
		path[0] = '\0';
		return false;
	}
	return true;
}

} // namespace quasel
