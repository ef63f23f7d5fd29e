/*
 * Carries requests to one vboard over a local socket, one reply awaited before the next request
 * goes out. Open connects and makes the first exchange; from then on Transact encodes and sends a
 * frame, gathers the reply's bytes and decodes them. All share fd_, and any failure in an exchange
 * passes through Fail, which gives the connection up for good.
 */
#include "board_link.h"

#include <algorithm>
#include <optional>

#include "brantor.h"
#include "os/socket_dir.h"

namespace brantor {
namespace {

int32_t CodeFor(board_os::IoStatus status)
{
	switch (status) {
	case board_os::IoStatus::Ok: return BRT_SUCCESS;
	case board_os::IoStatus::Timeout: return BRT_ERROR_TIMEOUT;
	case board_os::IoStatus::Closed: return BRT_ERROR_NO_DEVICE;
	case board_os::IoStatus::Error: return BRT_ERROR_IO;
	}
	return BRT_ERROR_OTHER;
}

} // namespace

// Null stands for every failure alike: no directory, no connection, a peer of another user, or a
// board that refuses.
std::unique_ptr<BoardLink> BoardLink::Open(uint32_t board)
{
	const board_os::SocketDir dir = board_os::ResolveSocketDir(false);
	if (dir.path.empty())
		return nullptr;
	board_os::Fd fd = board_os::ConnectLocal(board_os::BoardSocketPath(dir.path, board));
	if (!fd.Valid() || !board_os::PeerIsSameUser(fd))
		return nullptr;
	std::unique_ptr<BoardLink> link(new BoardLink(std::move(fd)));
	wire::Reply reply;
	// Two results count here: Transact's says whether the exchange worked, reply.result what the
	// board answered. When either fails, link goes out of scope and takes the connection with it.
	if (link->Transact({wire::Op::Open, board, 0, 0, {}}, reply) != BRT_SUCCESS || reply.result != BRT_SUCCESS)
		return nullptr;
	return link;
}

int32_t BoardLink::Transact(const wire::Request &request, wire::Reply &reply)
{
	if (Dead())
		return BRT_ERROR_DEAD;
	// One deadline covers both sending and receiving, so a slow send leaves less time for the
	// reply.
	const auto deadline = std::chrono::steady_clock::now() + kTransferTimeout;
	const std::vector<uint8_t> frame = wire::EncodeRequest(request);
	if (auto status = board_os::SendAll(fd_, frame.data(), frame.size(), deadline); status != board_os::IoStatus::Ok)
		return Fail(CodeFor(status));

	std::vector<uint8_t> payload;
	if (const int32_t received = ReceiveReply(deadline, payload); received != BRT_SUCCESS)
		return Fail(received);
	auto decoded = wire::DecodeReply(payload);
	if (!decoded)
		return Fail(BRT_ERROR_IO);
	reply = std::move(*decoded);
	return BRT_SUCCESS;
}

// Replies come one per request, so whatever arrives belongs to this one;
// a small reply usually comes in a single receive.
int32_t BoardLink::ReceiveReply(board_os::Deadline deadline, std::vector<uint8_t> &payload)
{
	std::vector<uint8_t> frame(wire::kLengthSize + 64);
	std::size_t filled = 0;
	std::optional<std::size_t> length;
	// Runs until the prefix is known and the whole frame is in. With a payload length of 10 it
	// ends at kLengthSize + 10 bytes, in however many pieces they come.
	while (!length || filled < wire::kLengthSize + *length) {
		std::size_t received = 0;
		const auto status = board_os::ReceiveAvailable(fd_, frame.data() + filled, frame.size() - filled, deadline, received);
		if (status != board_os::IoStatus::Ok)
			return CodeFor(status);
		filled += received;
		if (!length && filled >= wire::kLengthSize) {
			uint8_t prefix[wire::kLengthSize] = {frame[0], frame[1], frame[2], frame[3]};
			length = wire::PayloadLength(prefix);
			if (!length)
				return BRT_ERROR_IO;
			// Never shrinks, so bytes already received stay, and there is room left for the next
			// receive as long as the frame is incomplete.
			frame.resize(std::max(frame.size(), wire::kLengthSize + *length));
		}
		if (length && filled > wire::kLengthSize + *length)
			return BRT_ERROR_IO; // more than one reply: the board is confused
	}
	payload.assign(frame.begin() + wire::kLengthSize, frame.begin() + static_cast<std::ptrdiff_t>(filled));
	return BRT_SUCCESS;
}

int32_t BoardLink::Fail(int32_t code)
{
	// After a timeout the late reply could still arrive and be taken for the answer to the next
	// request, so the stream cannot be used again.
	fd_.Reset();
	return code;
}

} // namespace brantor
