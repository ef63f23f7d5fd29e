// A set of boards on Unix: a fresh private directory for their sockets.
#include "board_set.h"

#include "temp_dir.h"

namespace board_testing {

BoardSet::BoardSet()
{
	auto dir = std::make_shared<TempDir>();
	name_ = dir->Path();
	storage_ = std::move(dir);
}

} // namespace board_testing
