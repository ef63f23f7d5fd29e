// Deadlines for blocking I/O on synchronous handles. A blocking read or
// write on a pipe costs fewer trips into the system than an overlapped one
// (under Wine about half as many when the other end is overlapped too),
// but it has no timeout of its own: while one is under way, a watchdog
// thread cancels it once its deadline has passed (CancelSynchronousIo).
#pragma once

#include <chrono>

namespace board_os {

// Watches the calling thread's blocking I/O from construction to
// destruction; no system call on the way unless the deadline passes.
class BlockingIoDeadline {
public:
	explicit BlockingIoDeadline(std::chrono::steady_clock::time_point deadline);
	~BlockingIoDeadline();
	BlockingIoDeadline(const BlockingIoDeadline &) = delete;
	BlockingIoDeadline &operator=(const BlockingIoDeadline &) = delete;

	// Whether the watchdog cancelled the I/O (its deadline had passed).
	bool Expired() const;

private:
	friend struct WatchList;
	void *thread_;
	std::chrono::steady_clock::time_point deadline_;
	bool expired_ = false;
	// The calls being watched, however many, in a list through the objects
	// themselves (nothing is allocated on the way).
	BlockingIoDeadline *previous_ = nullptr;
	BlockingIoDeadline *next_ = nullptr;
};

} // namespace board_os
