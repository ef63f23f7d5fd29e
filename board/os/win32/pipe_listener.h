// The board's end of its named pipe: claims the board's name for this
// process and offers one pipe instance at a time to connecting hosts.
//
// Only this user may open the pipe (its security descriptor grants nobody
// else), remote clients are rejected, and two boards never serve the same
// name: the first instance is created with FILE_FLAG_FIRST_PIPE_INSTANCE,
// and a named mutex of the same name guards systems that ignore the flag.
#pragma once

#include <memory>
#include <string>

#include "named_pipe.h"

namespace board_os {

class PipeListener {
public:
	// Claims `path` and offers its first instance. Null with `error` set
	// when another board serves there or the pipe cannot be made.
	static std::unique_ptr<PipeListener> Listen(const std::string &path, std::string &error);
	~PipeListener();
	PipeListener(const PipeListener &) = delete;
	PipeListener &operator=(const PipeListener &) = delete;

	// Signalled once a host has connected to the offered instance.
	void *ConnectEvent() const { return event_.Get(); }

	// After ConnectEvent: the connected instance, and the next one offered.
	// An invalid end when the host went away before it was taken. `error`
	// is set when no further instance can be offered.
	PipeEnd Accept(std::string &error);

private:
	PipeListener() = default;
	bool Offer(bool first, std::string &error);

	std::wstring name_;
	void *securityDescriptor_ = nullptr; // LocalAlloc'd
	KernelHandle claim_;                 // the named mutex
	KernelHandle event_;
	KernelHandle offered_;
	struct Pending;
	std::unique_ptr<Pending> pending_; // the OVERLAPPED of the offered instance's connect
};

} // namespace board_os
