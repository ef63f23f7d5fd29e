#include "board_link.h"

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
	if (link->Transact({wire::Op::Open, board, 0, 0, {}}, reply) != BRT_SUCCESS || reply.result != BRT_SUCCESS)
		return nullptr;
	return link;
}

int32_t BoardLink::Transact(const wire::Request &request, wire::Reply &reply)
{
	if (Dead())
		return BRT_ERROR_DEAD;
	const auto deadline = std::chrono::steady_clock::now() + kTransferTimeout;
	const std::vector<uint8_t> frame = wire::EncodeRequest(request);
	if (auto status = board_os::SendAll(fd_, frame.data(), frame.size(), deadline); status != board_os::IoStatus::Ok)
		return Fail(CodeFor(status));

	uint8_t prefix[wire::kLengthSize];
	if (auto status = board_os::ReceiveExact(fd_, prefix, sizeof prefix, deadline); status != board_os::IoStatus::Ok)
		return Fail(CodeFor(status));
	const auto length = wire::PayloadLength(prefix);
	if (!length)
		return Fail(BRT_ERROR_IO);
	std::vector<uint8_t> payload(*length);
	if (auto status = board_os::ReceiveExact(fd_, payload.data(), payload.size(), deadline); status != board_os::IoStatus::Ok)
		return Fail(CodeFor(status));
	auto decoded = wire::DecodeReply(payload);
	if (!decoded)
		return Fail(BRT_ERROR_IO);
	reply = std::move(*decoded);
	return BRT_SUCCESS;
}

int32_t BoardLink::Fail(int32_t code)
{
	fd_.Reset();
	return code;
}

} // namespace brantor
