// The module search on Linux: the directories of SearchDirectories() for
// this process, first readable regular file wins.
#include "module_search.h"

namespace quasel {

bool FindModuleFile(char (&path)[kMaxPath])
{
	return FindInDirectories(SearchDirectories(CurrentSearchEnvironment()), kModuleFileName, path);
}

} // namespace quasel
