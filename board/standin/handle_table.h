// The open boards of this process, by handle. Handles are not reused while
// open, and a closed handle stays unknown until the counter wraps.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "open_board.h"

namespace brantor {

class HandleTable {
public:
	// Takes `board` and returns its new non-zero handle.
	uint32_t Add(std::shared_ptr<OpenBoard> board);
	// The board of `handle`, or null when it is not open.
	std::shared_ptr<OpenBoard> Find(uint32_t handle) const;
	// Removes `handle` and returns its board (null when not open).
	std::shared_ptr<OpenBoard> Remove(uint32_t handle);

	static HandleTable &Instance();

private:
	mutable std::shared_mutex mutex_;
	std::map<uint32_t, std::shared_ptr<OpenBoard>> boards_;
	uint32_t next_ = 1;
};

} // namespace brantor
