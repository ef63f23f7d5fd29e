// The display port of a board that the library drives itself: the module's
// runtime (atf::ModuleRuntime) makes its accesses through it, and the local
// board (local_board.h) tells it when each transfer begins and waits for
// what it says the command's last access is done.
#pragma once

#include <chrono>
#include <cstdint>

#include "display_port.h"

namespace brantor {

class DevicePort : public atf::DisplayPort {
public:
	// A transfer begins; its accesses must each reach the device within the
	// transfer timeout from their start. BRT_SUCCESS, or the device's fault
	// (BRT_ERROR_NO_DEVICE when it went away).
	virtual int32_t BeginTransfer() = 0;
	// The instant the device has taken the transfer's last access (its own
	// time, which may run behind the module's instants on a slow line).
	virtual hd44780::Instant DoneAt() const = 0;
	// The board is closed: what the device wants to hear last.
	virtual void Release() {}
};

} // namespace brantor
