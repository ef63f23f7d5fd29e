#include "backpack_port.h"

#include <array>

#include "brantor.h"

namespace i2c {

using hd44780::Register;
using namespace std::chrono_literals;

namespace {

// The data sheet's start-up waits: before the first nibble 3 (from power
// on), after it, after the second, and after the third and the 2.
constexpr hd44780::Duration kStartUpWaits[] = {15ms, 4100us, 100us, 100us};

uint8_t WithoutEightBitFlag(Register rs, uint8_t byte)
{
	const bool functionSet = rs == Register::Instruction && (byte & 0xE0) == 0x20;
	return functionSet ? static_cast<uint8_t>(byte & ~0x10) : byte;
}

} // namespace

BackpackPort::BackpackPort(I2cBus &bus, atf::BusClock &clock, BackpackOptions options, hd44780::Geometry geometry)
    : bus_(bus), clock_(clock), options_(options), model_(geometry, clock.Now() - hd44780::kPowerOnBusyTime)
{
}

uint8_t BackpackPort::Idle() const { return static_cast<uint8_t>(options_.wiring.BacklightOn() | options_.wiring.DataMask()); }

int32_t BackpackPort::StartUp()
{
	const std::array<uint8_t, 1> idle{Idle()};
	WriteBus(idle);
	hd44780::Instant at = clock_.Now();
	const uint8_t nibbles[] = {0x3, 0x3, 0x3, 0x2};
	for (std::size_t i = 0; i < std::size(nibbles); ++i) {
		at += kStartUpWaits[i];
		SendNibble(false, nibbles[i], at);
		model_.Write(Register::Instruction, static_cast<uint8_t>(nibbles[i] << 4 | 0x0F), clock_.Now());
	}
	clock_.SleepUntil(at + kStartUpWaits[3]);
	return fault_;
}

void BackpackPort::WriteBus(std::span<const uint8_t> portBytes)
{
	if (fault_ == BRT_SUCCESS && !bus_.Write(portBytes))
		fault_ = BRT_ERROR_IO;
}

void BackpackPort::SendNibble(bool rs, uint8_t nibble, hd44780::Instant at)
{
	clock_.SleepUntil(at);
	const PinMap &w = options_.wiring;
	const uint8_t base = static_cast<uint8_t>(w.BacklightOn() | (rs ? w.rs : 0) | w.DataBits(nibble));
	const std::array<uint8_t, 3> pulse{base, static_cast<uint8_t>(base | w.e), base};
	WriteBus(pulse);
}

// Both nibbles in one bus write: five port bytes.
void BackpackPort::SendByte(Register rs, uint8_t byte, hd44780::Instant at)
{
	clock_.SleepUntil(at);
	const PinMap &w = options_.wiring;
	const uint8_t select = static_cast<uint8_t>(w.BacklightOn() | (rs == Register::Data ? w.rs : 0));
	const uint8_t high = static_cast<uint8_t>(select | w.DataBits(byte >> 4));
	const uint8_t low = static_cast<uint8_t>(select | w.DataBits(byte & 0x0F));
	// RS and the data settle with E low before E rises (the setup time).
	const std::array<uint8_t, 5> pulses{high, static_cast<uint8_t>(high | w.e), high, static_cast<uint8_t>(low | w.e), low};
	WriteBus(pulses);
}

bool BackpackPort::Write(Register rs, uint8_t byte, hd44780::Instant at)
{
	byte = WithoutEightBitFlag(rs, byte);
	SendByte(rs, byte, at);
	// The display took the byte as the transfer ended: the model's busy
	// time starts there, not at the instant asked for.
	const hd44780::Instant takenAt = clock_.Now();
	const bool taken = model_.Write(rs, byte & 0xF0, takenAt);
	model_.Write(rs, static_cast<uint8_t>(byte << 4), takenAt);
	return options_.rwWired || taken;
}

uint8_t BackpackPort::Read(Register rs, hd44780::Instant at)
{
	clock_.SleepUntil(at);
	return options_.rwWired ? ReadDevice(rs) : ReadModel(rs, at);
}

// Each nibble: RW high with the data pins written 1 (released) and E low,
// then E high (one write), read the pins; E low at the end. Five bus
// transactions.
uint8_t BackpackPort::ReadDevice(Register rs)
{
	const PinMap &w = options_.wiring;
	const uint8_t released = static_cast<uint8_t>(w.BacklightOn() | w.rw | (rs == Register::Data ? w.rs : 0) | w.DataMask());
	uint8_t byte = 0;
	for (int half = 0; half < 2; ++half) {
		const std::array<uint8_t, 2> rise{released, static_cast<uint8_t>(released | w.e)};
		WriteBus(rise);
		const std::optional<uint8_t> pins = fault_ == BRT_SUCCESS ? bus_.Read() : std::nullopt;
		if (!pins && fault_ == BRT_SUCCESS)
			fault_ = BRT_ERROR_IO;
		// A failed read gives BF 0, so that the access after it meets the fault.
		byte = static_cast<uint8_t>(byte << 4 | w.NibbleOf(pins.value_or(0x00)));
	}
	const std::array<uint8_t, 1> fall{released};
	WriteBus(fall);
	return byte;
}

// The model answers; a data read moves its address counter, so the
// display's is moved to the same address (an address set, which also
// reloads its data register the same way).
uint8_t BackpackPort::ReadModel(Register rs, hd44780::Instant at)
{
	const uint8_t high = model_.Read(rs, at);
	const uint8_t byte = static_cast<uint8_t>(high | model_.Read(rs, at) >> 4);
	if (rs == Register::Data) {
		const hd44780::View view = model_.Snapshot(at);
		const hd44780::Instant ready = model_.BusyUntil();
		Write(Register::Instruction, static_cast<uint8_t>((view.acSelectsCgram ? 0x40 : 0x80) | view.addressCounter), ready);
	}
	return byte;
}

hd44780::Instant BackpackPort::BusyUntil() const { return options_.rwWired ? clock_.Now() : model_.BusyUntil(); }

} // namespace i2c
