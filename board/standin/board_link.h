// One open board as the stand-in library sees it: a connection to the
// board process carrying one request and one reply per operation.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "host_pacing.h"
#include "link/transport.h"
#include "link/wire.h"
#include "open_board.h"

namespace brantor {

class BoardLink final : public OpenBoard {
public:
	// Connects to board `board` and claims it, within the transfer timeout
	// however busy the board's address is. Null when no such board runs, it
	// belongs to another user, or another program holds it.
	static std::unique_ptr<BoardLink> Open(uint32_t board);

	// Sends the request, stamped with the instant it went, and waits for its
	// reply and then for the instant the reply says the request is done;
	// `reply` views the link's own buffer and stays valid until the next call. A timeout or a lost
	// link kills the link: this call returns BRT_ERROR_TIMEOUT or
	// BRT_ERROR_NO_DEVICE, and every later call BRT_ERROR_DEAD at once.
	// Calls from several threads take turns. After the first few calls no
	// call allocates memory, whatever sizes come.
	int32_t Transact(const wire::RequestHeader &request, std::span<const uint8_t> data, wire::ReplyView &reply) override;

	bool Dead() const { return !fd_.Valid(); }

private:
	explicit BoardLink(board_os::Connection fd);
	// Transact with the reply awaited until `deadline`.
	int32_t Exchange(const wire::RequestHeader &request, std::span<const uint8_t> data, wire::ReplyView &reply,
	                 board_os::Deadline deadline);
	// The reply's payload, received as the pacing has it.
	int32_t ReceiveReply(board_os::Deadline deadline, std::span<const uint8_t> &payload);
	int32_t Fail(int32_t code);

	std::mutex mutex_;
	board_os::Connection fd_;
	HostPacing pacing_;
	std::vector<uint8_t> sent_;
	std::vector<uint8_t> received_;
};

} // namespace brantor
