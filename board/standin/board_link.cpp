#include "board_link.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "brantor.h"
#include "link/socket_dir.h"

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

// Room for the replies of every board operation from the start.
constexpr std::size_t kReplyRoom = wire::kLengthSize + wire::kReplyHeaderSize + 64;

} // namespace

BoardLink::BoardLink(board_os::Connection fd) : fd_(std::move(fd)), received_(kReplyRoom)
{
	sent_.reserve(wire::kLengthSize + wire::kRequestHeaderSize + 256);
}

// A board that is there takes a host within the transfer timeout whatever
// other local programs do on its address: the connect waits while the
// board's queue is full, and a connection that the board closes before it
// answers (a newcomer it had no room for) is made again.
std::unique_ptr<BoardLink> BoardLink::Open(uint32_t board)
{
	const board_os::SocketDir dir = board_os::ResolveSocketDir(false);
	if (dir.path.empty())
		return nullptr;
	const std::string path = board_os::BoardSocketPath(dir.path, board);
	const auto deadline = std::chrono::steady_clock::now() + kTransferTimeout;
	do {
		board_os::Connection fd = board_os::ConnectLocal(path, deadline);
		if (!fd.Valid() || !board_os::PeerIsSameUser(fd))
			return nullptr;
		// The claim goes out at once, so that the board has it as it accepts
		// the connection. Receives that wait are set up afterwards.
		std::unique_ptr<BoardLink> link(new BoardLink(std::move(fd)));
		wire::ReplyView reply;
		const int32_t sent = link->Exchange({wire::Op::Open, board, 0, 0}, {}, reply, deadline);
		if (sent == BRT_SUCCESS) {
			if (reply.result != BRT_SUCCESS)
				return nullptr;
			link->pacing_.Prepare(link->fd_, kTransferTimeout);
			return link;
		}
		if (sent != BRT_ERROR_NO_DEVICE)
			return nullptr;
	} while (std::chrono::steady_clock::now() < deadline);
	return nullptr;
}

int32_t BoardLink::Transact(const wire::RequestHeader &request, std::span<const uint8_t> data, wire::ReplyView &reply)
{
	return Exchange(request, data, reply, std::chrono::steady_clock::now() + kTransferTimeout);
}

int32_t BoardLink::Exchange(const wire::RequestHeader &request, std::span<const uint8_t> data, wire::ReplyView &reply,
                            board_os::Deadline deadline)
{
	const std::lock_guard lock(mutex_);
	if (Dead())
		return BRT_ERROR_DEAD;
	wire::RequestHeader stamped = request;
	stamped.timing = pacing_.Stamp();
	wire::EncodeRequestInto(stamped, data, sent_);
	if (auto status = board_os::SendAll(fd_, sent_.data(), sent_.size(), deadline); status != board_os::IoStatus::Ok)
		return Fail(CodeFor(status));

	std::span<const uint8_t> payload;
	if (const int32_t received = ReceiveReply(deadline, payload); received != BRT_SUCCESS)
		return Fail(received);
	const auto decoded = wire::DecodeReplyView(payload);
	if (!decoded)
		return Fail(BRT_ERROR_IO);
	reply = *decoded;
	return pacing_.AwaitDue(reply.timing, deadline) ? BRT_SUCCESS : Fail(BRT_ERROR_TIMEOUT);
}

// Replies come one per request, so whatever arrives belongs to this one.
// A small reply comes in a single receive, which waits for it in the same
// system call; the pieces of a larger one are awaited until the deadline.
int32_t BoardLink::ReceiveReply(board_os::Deadline deadline, std::span<const uint8_t> &payload)
{
	std::size_t filled = 0;
	std::size_t frameSize = 0; // known once the length prefix is in
	do {
		std::size_t received = 0;
		uint8_t *free = received_.data() + filled;
		const std::size_t room = received_.size() - filled;
		const auto status = pacing_.Receive(fd_, free, room, deadline, filled == 0, received);
		if (status != board_os::IoStatus::Ok)
			return CodeFor(status);
		filled += received;
		if (frameSize == 0 && filled >= wire::kLengthSize) {
			const uint8_t prefix[wire::kLengthSize] = {received_[0], received_[1], received_[2], received_[3]};
			const auto length = wire::PayloadLength(prefix);
			if (!length)
				return BRT_ERROR_IO;
			frameSize = wire::kLengthSize + *length;
			if (received_.size() < frameSize)
				received_.resize(frameSize);
		}
		if (frameSize != 0 && filled > frameSize)
			return BRT_ERROR_IO; // more than one reply: the board is confused
	} while (frameSize == 0 || filled < frameSize);
	payload = std::span<const uint8_t>(received_).subspan(wire::kLengthSize, frameSize - wire::kLengthSize);
	return BRT_SUCCESS;
}

int32_t BoardLink::Fail(int32_t code)
{
	fd_.Reset();
	return code;
}

} // namespace brantor
