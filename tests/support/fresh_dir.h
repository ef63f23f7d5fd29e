// A directory made afresh for this process alone, named `prefix` and a few
// characters more; its full path. Throws std::runtime_error when none can
// be made.
#pragma once

#include <string>

namespace board_testing {

std::string MakeFreshDir(const std::string &prefix);

} // namespace board_testing
