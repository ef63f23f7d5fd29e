// A set of boards on Windows: a name of its own, unique to this process and
// object, that the boards' pipe names are made from.
#include "board_set.h"

#include <windows.h>

#include <atomic>

namespace board_testing {

BoardSet::BoardSet()
{
	static std::atomic<unsigned> counter{0};
	name_ = "test-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++);
}

} // namespace board_testing
