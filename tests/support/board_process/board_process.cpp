// What a board process does the same on every platform: `vboard show`.
#include "board_process.h"

#include <sstream>

namespace board_testing {

std::string BoardProcess::Show(bool json) const
{
	std::vector<std::string> argv{exe_, "show", "--board", std::to_string(board_)};
	if (json)
		argv.push_back("--json");
	return RunAndCapture(argv);
}

std::vector<std::string> BoardProcess::Lines() const
{
	std::vector<std::string> lines;
	std::istringstream in(Show());
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	return lines;
}

} // namespace board_testing
