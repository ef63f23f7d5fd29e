// The board's end of its named pipe: claims the board's name for this
// process and keeps several pipe instances waiting for connecting hosts, so
// that a client connecting and leaving in a loop cannot take every one.
//
// Only this user may open the pipe (its security descriptor grants nobody
// else), remote clients are rejected, and two boards never serve the same
// name: the owner record (owner_record.h), which hosts read to tell the
// board's instances from another process's, claims it. Instances another
// program serves under the name (the first instance is created with
// FILE_FLAG_FIRST_PIPE_INSTANCE to notice them) are left beside the
// board's. The record also names the admission pipe, whose instances wait
// for hosts that read it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel_handle.h"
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

	// How many instances wait for hosts under the board's name, and how many
	// more on its admission pipe (AdmissionPipeName); a program waiting for
	// hosts waits on kInstances events.
	static constexpr int kWaitingInstances = 8;
	static constexpr int kAdmissionInstances = 2;
	static constexpr int kInstances = kWaitingInstances + kAdmissionInstances;

	// The instances' events, admission pipe's first, each signalled once a host has connected to it
	// (and until it is taken by Accept).
	const std::vector<void *> &ConnectEvents() const { return events_; }

	// A connected instance, with another offered in its place; an invalid
	// end when none is connected (any whose host went away already are
	// offered again). `error` is set when no further instance can be offered.
	// With `admissionOnly`, the instances under the board's name are left
	// connected.
	Connection Accept(std::string &error, bool admissionOnly = false);

	// Lines for the user about what was found under the name and dealt with
	// (a stale owner record replaced, another program's instances).
	const std::vector<std::string> &Notes() const { return notes_; }

private:
	struct Instance;

	PipeListener() = default;
	bool Offer(Instance &instance, bool first, std::string &error);
	Connection Take(Instance &instance, bool &failed, std::string &error);

	std::wstring name_;
	std::wstring admissionName_;
	void *securityDescriptor_ = nullptr; // LocalAlloc'd
	KernelHandle claim_;                 // the owner record
	std::vector<std::unique_ptr<Instance>> instances_;
	std::vector<void *> events_;
	std::vector<std::string> notes_;
	std::size_t nextPublic_ = 0; // where the look for a connection under the board's name starts
};

} // namespace board_os
