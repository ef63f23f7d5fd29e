#include "pcf8574_double.h"

namespace i2c_testing {
namespace {

constexpr hd44780::Duration kByteOnTheBus = std::chrono::microseconds(90); // 9 bits at 100 kHz

} // namespace

Pcf8574Double::Pcf8574Double(ManualClock &clock, i2c::PinMap wiring, hd44780::Geometry geometry)
    : clock_(clock), wiring_(wiring), chip_(geometry, clock.Now() - hd44780::kPowerOnBusyTime), pins_(chip_)
{
}

bool Pcf8574Double::Write(std::span<const uint8_t> portBytes)
{
	clock_.Advance(kByteOnTheBus); // the address byte, unanswered when unplugged
	if (unplugged_)
		return false;
	++transactions_;
	for (const uint8_t byte : portBytes) {
		clock_.Advance(kByteOnTheBus);
		SetPort(byte);
	}
	return true;
}

std::optional<uint8_t> Pcf8574Double::Read()
{
	clock_.Advance(kByteOnTheBus);
	if (unplugged_)
		return std::nullopt;
	++transactions_;
	clock_.Advance(kByteOnTheBus);
	uint8_t levels = port_;
	if (const auto driven = pins_.Driven()) {
		const uint8_t fromChip = wiring_.DataBits(static_cast<uint8_t>(*driven >> 4));
		// A data pin written 1 shows what the controller drives; one written 0 stays low.
		levels = static_cast<uint8_t>((levels & ~wiring_.DataMask()) | (levels & fromChip));
	}
	return levels;
}

void Pcf8574Double::SetPort(uint8_t port)
{
	++portBytes_;
	port_ = port;
	if ((port & wiring_.backlight) != wiring_.BacklightOn())
		backlightAlwaysOn_ = false;
	const hd44780::PinLevels levels{(port & wiring_.rs) != 0, (port & wiring_.rw) != 0, (port & wiring_.e) != 0,
	                                static_cast<uint8_t>(wiring_.NibbleOf(port) << 4 | 0x0F)};
	const uint32_t before = pins_.Cycles();
	pins_.Set(levels, clock_.Now());
	if (pins_.Cycles() != before)
		cycles_.push_back({levels.rs, levels.rw, wiring_.NibbleOf(port)});
}

} // namespace i2c_testing
