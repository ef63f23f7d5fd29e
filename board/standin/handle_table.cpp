#include "handle_table.h"

namespace brantor {

uint32_t HandleTable::Add(std::shared_ptr<OpenBoard> board)
{
	std::lock_guard lock(mutex_);
	while (next_ == 0 || boards_.count(next_))
		++next_;
	const uint32_t handle = next_++;
	boards_.emplace(handle, std::move(board));
	return handle;
}

// Lookups share the lock, so threads calling on their own boards do not
// wait for each other.
std::shared_ptr<OpenBoard> HandleTable::Find(uint32_t handle) const
{
	std::shared_lock lock(mutex_);
	const auto it = boards_.find(handle);
	return it == boards_.end() ? nullptr : it->second;
}

std::shared_ptr<OpenBoard> HandleTable::Remove(uint32_t handle)
{
	std::lock_guard lock(mutex_);
	const auto it = boards_.find(handle);
	if (it == boards_.end())
		return nullptr;
	auto board = std::move(it->second);
	boards_.erase(it);
	return board;
}

HandleTable &HandleTable::Instance()
{
	static HandleTable table;
	return table;
}

} // namespace brantor
