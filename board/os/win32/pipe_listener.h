// The board's end of its named pipe: claims the board's name for this
// process and keeps several pipe instances waiting for connecting hosts, so
// that a client connecting and leaving in a loop cannot take every one.
//
// Only this user may open the pipe (its security descriptor grants nobody
// else), remote clients are rejected, and two boards never serve the same
// name: the first instance is created with FILE_FLAG_FIRST_PIPE_INSTANCE,
// and the owner record (OwnerRecordName), which hosts read to tell the
// board's instances from another process's, guards systems that ignore the
// flag.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "named_pipe.h"

namespace board_os {

class PipeListener {
public:
	// Claims `path` and offers its first instances. Null with `error` set
	// when another board serves there or the pipe cannot be made.
	static std::unique_ptr<PipeListener> Listen(const std::string &path, std::string &error);
	~PipeListener();
	PipeListener(const PipeListener &) = delete;
	PipeListener &operator=(const PipeListener &) = delete;

	// How many instances wait for hosts; a program waiting for hosts waits
	// on this many events.
	static constexpr int kWaitingInstances = 8;

	// The instances' events, each signalled once a host has connected to it
	// (and until it is taken by Accept).
	const std::vector<void *> &ConnectEvents() const { return events_; }

	// A connected instance, with another offered in its place; an invalid
	// end when none is connected (any whose host went away already are
	// offered again). `error` is set when no further instance can be offered.
	PipeEnd Accept(std::string &error);

private:
	struct Instance;

	PipeListener() = default;
	bool Offer(Instance &instance, bool first, std::string &error);

	std::wstring name_;
	void *securityDescriptor_ = nullptr; // LocalAlloc'd
	KernelHandle claim_;                 // the owner record
	std::vector<std::unique_ptr<Instance>> instances_;
	std::vector<void *> events_;
};

} // namespace board_os
