#include "i2c_board.h"

#include "brantor.h"
#include "dev_i2c_bus.h"
#include "device_port.h"
#include "i2c_local_board.h"
#include "local_board.h"

namespace brantor {
namespace {

// The backpack on its /dev/i2c bus as a local board's port. Every access is
// made when the runtime makes it (the bus transfer returns once the
// expander has the bytes), so the device is done when the last one is.
class I2cDisplayPort final : public DevicePort {
public:
	I2cDisplayPort(std::unique_ptr<i2c::I2cBus> bus, atf::BusClock &clock, i2c::BackpackOptions options)
	    : bus_(std::move(bus)), clock_(clock), port_(*bus_, clock, options)
	{
	}
	int32_t StartUp() { return port_.StartUp(); }

	bool Write(hd44780::Register rs, uint8_t byte, hd44780::Instant at) override { return Done(port_.Write(rs, byte, at)); }
	uint8_t Read(hd44780::Register rs, hd44780::Instant at) override { return Done(port_.Read(rs, at)); }
	hd44780::Instant BusyUntil() const override { return port_.BusyUntil(); }
	int32_t Fault() const override { return port_.Fault(); }
	int32_t BeginTransfer() override { return port_.Fault(); }
	hd44780::Instant DoneAt() const override { return doneAt_; }

private:
	template <typename T>
	T Done(T value)
	{
		doneAt_ = clock_.Now();
		return value;
	}

	std::unique_ptr<i2c::I2cBus> bus_;
	atf::BusClock &clock_;
	i2c::BackpackPort port_;
	hd44780::Instant doneAt_{};
};

} // namespace

std::unique_ptr<OpenBoard> MakeI2cLocalBoard(std::unique_ptr<i2c::I2cBus> bus, i2c::BackpackOptions options, atf::BusClock &clock)
{
	auto port = std::make_unique<I2cDisplayPort>(std::move(bus), clock, options);
	if (port->StartUp() != BRT_SUCCESS)
		return nullptr;
	return std::make_unique<LocalBoard>(std::move(port));
}

std::unique_ptr<OpenBoard> MakeI2cBoard(const boards::I2cBoard &board, atf::BusClock &clock)
{
	const std::optional<i2c::PinMap> wiring = i2c::WiringNamed(board.wiring);
	if (!wiring)
		return nullptr;
	int32_t error = BRT_SUCCESS;
	std::string why;
	auto bus = i2c::DevI2cBus::Open(board.device, board.address, error, why);
	if (!bus)
		return nullptr;
	return MakeI2cLocalBoard(std::move(bus), {*wiring, board.rw}, clock);
}

} // namespace brantor
