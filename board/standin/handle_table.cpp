#include "handle_table.h"

namespace brantor {

uint32_t HandleTable::Add(std::shared_ptr<BoardLink> link)
{
	std::lock_guard lock(mutex_);
	while (next_ == 0 || links_.count(next_))
		++next_;
	const uint32_t handle = next_++;
	links_.emplace(handle, std::move(link));
	return handle;
}

// Lookups share the lock, so threads calling on their own boards do not
// wait for each other.
std::shared_ptr<BoardLink> HandleTable::Find(uint32_t handle) const
{
	std::shared_lock lock(mutex_);
	const auto it = links_.find(handle);
	return it == links_.end() ? nullptr : it->second;
}

std::shared_ptr<BoardLink> HandleTable::Remove(uint32_t handle)
{
	std::lock_guard lock(mutex_);
	const auto it = links_.find(handle);
	if (it == links_.end())
		return nullptr;
	auto link = std::move(it->second);
	links_.erase(it);
	return link;
}

HandleTable &HandleTable::Instance()
{
	static HandleTable table;
	return table;
}

} // namespace brantor
