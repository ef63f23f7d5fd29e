// A private set of boards for one test or benchmark: the VBOARD_DIR that
// keeps its boards apart from every other program's. On Unix a fresh 0700
// directory, removed with the object; on Windows a fresh name.
#pragma once

#include <memory>
#include <string>

namespace board_testing {

class BoardSet {
public:
	BoardSet();
	BoardSet(const BoardSet &) = delete;
	BoardSet &operator=(const BoardSet &) = delete;

	// The value of VBOARD_DIR for the set's boards and hosts.
	const std::string &Name() const { return name_; }

private:
	std::string name_;
	std::shared_ptr<void> storage_; // what the set lives in, where it has one
};

} // namespace board_testing
