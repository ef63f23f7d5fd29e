// On Unix: mkdtemp, which makes it 0700 at once.
#include "fresh_dir.h"

#include <cstdlib>
#include <stdexcept>

namespace board_testing {

std::string MakeFreshDir(const std::string &prefix)
{
	std::string pattern = prefix + "XXXXXX";
	if (::mkdtemp(pattern.data()) == nullptr)
		throw std::runtime_error("cannot make a directory like " + pattern);
	return pattern;
}

} // namespace board_testing
