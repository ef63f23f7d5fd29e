// One open board as the stand-in library sees it, whatever kind it is: each
// operation is one request and its reply (link/wire.h), carried out over a
// link to a board process (BoardLink) or by the library itself for a
// display it drives (LocalBoard).
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

#include "link/wire.h"

namespace brantor {

// Like a USB transfer timeout: no operation waits longer for its reply.
inline constexpr std::chrono::milliseconds kTransferTimeout{1000};

class OpenBoard {
public:
	virtual ~OpenBoard() = default;
	// Carries out the request and returns once it is done; `reply` views
	// the board's own buffer until the next call. A timeout or a lost board
	// kills the handle: this call returns BRT_ERROR_TIMEOUT or
	// BRT_ERROR_NO_DEVICE, and every later call BRT_ERROR_DEAD at once.
	// Calls from several threads take turns.
	virtual int32_t Transact(const wire::RequestHeader &request, std::span<const uint8_t> data, wire::ReplyView &reply) = 0;
};

} // namespace brantor
