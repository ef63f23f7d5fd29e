#include "local_board.h"

#include <algorithm>

#include "brantor.h"
#include "link/precise_wait.h"

namespace brantor {

LocalBoard::LocalBoard(std::unique_ptr<DevicePort> port) : port_(std::move(port)), slot_(*port_, clock_) {}

LocalBoard::~LocalBoard()
{
	if (!released_ && !dead_)
		port_->Release();
}

int32_t LocalBoard::Transact(const wire::RequestHeader &request, std::span<const uint8_t> data, wire::ReplyView &reply)
{
	const std::lock_guard lock(mutex_);
	reply = {};
	if (dead_)
		return BRT_ERROR_DEAD;
	if (request.op == wire::Op::Close) {
		port_->Release();
		released_ = true;
		reply.result = BRT_SUCCESS;
		return BRT_SUCCESS;
	}
	if (const int32_t present = Checked(port_->BeginTransfer()); present != BRT_SUCCESS)
		return present;
	reply.result = Carry(request, data, reply);
	// A device that failed under the command fails the transfer, as a lost
	// link does on the virtual board.
	if (Fatal(reply.result))
		return Checked(reply.result);
	return BRT_SUCCESS;
}

int32_t LocalBoard::Carry(const wire::RequestHeader &request, std::span<const uint8_t> data, wire::ReplyView &reply)
{
	switch (request.op) {
	case wire::Op::Initialize: return slot_.Initialize();
	case wire::Op::Download: return slot_.Download(data);
	case wire::Op::SetCommand: return slot_.SetCommand(request.a);
	case wire::Op::UserCommand: return UserCommand(request, data);
	case wire::Op::Read: {
		read_.clear();
		const int32_t result = slot_.Read(request.a, read_);
		reply.data = read_;
		return result;
	}
	default: return BRT_ERROR_NOT_SUPPORTED;
	}
}

// The call returns once the device has taken the command's last access, as
// a call on the virtual board returns when the board says it is due.
int32_t LocalBoard::UserCommand(const wire::RequestHeader &request, std::span<const uint8_t> data)
{
	const int32_t result = slot_.UserCommand(request.a, request.b, request.c, data);
	if (const atf::ModuleRuntime *module = slot_.Module()) {
		const hd44780::Instant done = std::max(module->CommandEnd(), port_->DoneAt());
		board_os::WaitUntil(
		    std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(done)));
	}
	return result;
}

// A timeout, a device that went away or one that fails its writes kills
// the handle, as any failed transfer kills a virtual board's link.
bool LocalBoard::Fatal(int32_t result)
{
	return result == BRT_ERROR_NO_DEVICE || result == BRT_ERROR_TIMEOUT || result == BRT_ERROR_IO;
}

int32_t LocalBoard::Checked(int32_t result)
{
	if (Fatal(result))
		dead_ = true;
	return result;
}

} // namespace brantor
