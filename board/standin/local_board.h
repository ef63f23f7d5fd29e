// A board the library drives itself (a display on a serial adapter or an
// I2C expander): the module's runtime runs here, in the library, against
// the device's port, with the same ATF operations and results as the
// virtual board gives (atf::ModuleSlot, shared with vboard).
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "device_port.h"
#include "module_slot.h"
#include "open_board.h"

namespace brantor {

class LocalBoard final : public OpenBoard {
public:
	explicit LocalBoard(std::unique_ptr<DevicePort> port);
	~LocalBoard() override;
	int32_t Transact(const wire::RequestHeader &request, std::span<const uint8_t> data, wire::ReplyView &reply) override;

private:
	int32_t Carry(const wire::RequestHeader &request, std::span<const uint8_t> data, wire::ReplyView &reply);
	int32_t UserCommand(const wire::RequestHeader &request, std::span<const uint8_t> data);
	static bool Fatal(int32_t result);
	int32_t Checked(int32_t result);

	std::mutex mutex_;
	atf::SteadyBusClock clock_;
	std::unique_ptr<DevicePort> port_;
	atf::ModuleSlot slot_;
	std::vector<uint8_t> read_;
	bool dead_ = false;
	bool released_ = false;
};

} // namespace brantor
