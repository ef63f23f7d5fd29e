/*
 * Plays the controller from the bus side: Write and Read take single cycles, join halves on a
 * 4-bit bus and pass whole bytes to the instruction decoder or the data path. Those change state_,
 * which holds the RAMs, the address counter (AC) and the data register (DR), while StartBusy sets
 * busyUntil_. A write, or the start of a data read, before that instant is only counted and
 * touches neither RAM nor AC.
 */
#include "controller.h"

namespace hd44780 {
namespace {

constexpr uint8_t kBusyFlag = 0x80;

// Addresses outside the valid ranges are undefined on the chip; they are
// folded into the valid ones the way one common emulator does it.
uint8_t NormalizeDdramAddress(uint8_t address, bool twoLines)
{
	address &= 0x7F;
	if (!twoLines)
		return address >= 0x50 ? static_cast<uint8_t>(address - 0x50) : address;
	if (address >= 0x28 && address < 0x40)
		return static_cast<uint8_t>(0x40 + (address - 0x28));
	if (address >= 0x68)
		return static_cast<uint8_t>(address - 0x68);
	return address;
}

uint8_t NextDdramAddress(uint8_t address, bool twoLines, bool up)
{
	if (!twoLines)
		return up ? (address == 0x4F ? 0x00 : address + 1) : (address == 0x00 ? 0x4F : address - 1);
	if (up)
		return address == 0x27 ? 0x40 : address == 0x67 ? 0x00 : address + 1;
	return address == 0x40 ? 0x27 : address == 0x00 ? 0x67 : address - 1;
}

} // namespace

// An oscillatorHz of 0 selects the nominal one, which also keeps StartBusy from dividing by zero.
Controller::Controller(Geometry geometry, Instant powerOn, uint32_t oscillatorHz)
    : oscillatorHz_(oscillatorHz ? oscillatorHz : kNominalOscillatorHz)
{
	state_.geometry = geometry;
	state_.ddram.fill(0x20);
	busyUntil_ = powerOn + kPowerOnBusyTime;
}

bool Controller::Write(Register rs, uint8_t bus, Instant now)
{
	// secondHalfNext_ stays as it was, so the host can send the same nibble again.
	if (Busy(now)) {
		++state_.ignoredWhileBusy;
		return false;
	}
	if (state_.eightBitBus) {
		Execute(rs, bus, now);
		return true;
	}
	if (!secondHalfNext_) {
		halves_ = static_cast<uint8_t>((bus & 0xF0) | (halves_ & 0x0F));
		secondHalfNext_ = true;
		return true;
	}
	secondHalfNext_ = false;
	Execute(rs, static_cast<uint8_t>((halves_ & 0xF0) | (bus >> 4)), now);
	return true;
}

uint8_t Controller::Read(Register rs, Instant now)
{
	if (state_.eightBitBus)
		return ReadByte(rs, now);
	if (!secondHalfNext_) {
		// The whole byte is fetched here, so both halves show one moment and a data read steps AC
		// once, not twice.
		halves_ = ReadByte(rs, now);
		secondHalfNext_ = true;
		return halves_ & 0xF0;
	}
	secondHalfNext_ = false;
	return static_cast<uint8_t>(halves_ << 4);
}

uint8_t Controller::ReadByte(Register rs, Instant now)
{
	if (rs == Register::Instruction)
		return static_cast<uint8_t>((Busy(now) ? kBusyFlag : 0) | (state_.addressCounter & 0x7F));
	if (Busy(now)) {
		++state_.ignoredWhileBusy;
		return state_.dataRegister;
	}
	return ReadData(now);
}

View Controller::Snapshot(Instant now) const
{
	View view = state_;
	view.busy = Busy(now);
	return view;
}

void Controller::Execute(Register rs, uint8_t byte, Instant now)
{
	if (rs == Register::Data)
		WriteData(byte, now);
	else
		ExecuteInstruction(byte, now);
}

void Controller::ExecuteInstruction(uint8_t byte, Instant now)
{
	// The highest set bit names the instruction and the bits below it are arguments, so the tests
	// must run from the top: 0x38 is a function set although bits 4 and 3 are set too.
	if (byte & 0x80)
		SetDdramAddress(byte & 0x7F);
	else if (byte & 0x40)
		SetCgramAddress(byte & 0x3F);
	else if (byte & 0x20)
		FunctionSet(byte);
	else if (byte & 0x10)
		CursorOrDisplayShift(byte);
	else if (byte & 0x08)
		DisplayControl(byte);
	else if (byte & 0x04)
		EntryModeSet(byte);
	else if (byte & 0x02)
		ReturnHome();
	else if (byte & 0x01)
		ClearDisplay();
	else
		return; // 0x00 is no instruction
	// The lowest bit of Return home is ignored, so 0x01, 0x02 and 0x03 all take the long time.
	StartBusy(now, (byte == 0x01 || (byte & 0xFE) == 0x02) ? kClearHomeTime : kInstructionTime);
}

void Controller::ClearDisplay()
{
	state_.ddram.fill(0x20);
	state_.addressCounter = 0;
	state_.acSelectsCgram = false;
	state_.displayShift = 0;
	state_.increment = true; // S is kept
}

// Unlike Clear, Return home leaves I/D and DDRAM alone.
void Controller::ReturnHome()
{
	state_.addressCounter = 0;
	state_.acSelectsCgram = false;
	state_.displayShift = 0;
}

void Controller::EntryModeSet(uint8_t byte)
{
	state_.increment = byte & 0x02;
	state_.entryShift = byte & 0x01;
}

void Controller::DisplayControl(uint8_t byte)
{
	state_.displayOn = byte & 0x04;
	state_.cursorOn = byte & 0x02;
	state_.blinkOn = byte & 0x01;
}

void Controller::CursorOrDisplayShift(uint8_t byte)
{
	const bool displayShift = byte & 0x08;
	const bool right = byte & 0x04;
	if (displayShift) {
		// Shifting left moves the window one address on; AC stays.
		ShiftDisplay(!right);
		return;
	}
	StepAddressCounter(right);
	if (!state_.acSelectsCgram)
		LoadDataRegister();
}

void Controller::FunctionSet(uint8_t byte)
{
	const bool eightBit = byte & 0x10;
	if (eightBit != state_.eightBitBus)
		secondHalfNext_ = false;
	state_.eightBitBus = eightBit;
	state_.twoLines = byte & 0x08;
	state_.font5x10 = byte & 0x04;
	// LineLength reads twoLines, so this must follow its update. Going from one line to two, a
	// shift of 45 becomes 5 and address 0x30 becomes 0x48.
	state_.displayShift = static_cast<uint8_t>(state_.displayShift % LineLength());
	if (!state_.acSelectsCgram)
		state_.addressCounter = NormalizeDdramAddress(state_.addressCounter, state_.twoLines);
}

void Controller::SetCgramAddress(uint8_t address)
{
	state_.addressCounter = address & 0x3F;
	state_.acSelectsCgram = true;
	// ReadData hands out DR before reloading it, so without this the first read after setting an
	// address would return an old byte.
	LoadDataRegister();
}

void Controller::SetDdramAddress(uint8_t address)
{
	state_.addressCounter = NormalizeDdramAddress(address, state_.twoLines);
	state_.acSelectsCgram = false;
	LoadDataRegister();
}

void Controller::WriteData(uint8_t byte, Instant now)
{
	RamAtAddressCounter() = byte;
	state_.dataRegister = byte; // the written byte stays in DR
	StepAddressCounter(state_.increment);
	if (!state_.acSelectsCgram && state_.entryShift)
		ShiftDisplay(state_.increment);
	StartBusy(now, kDataTime);
}

// A read returns what DR holds, then moves AC and loads DR from the new
// address; the display never shifts on reads.
uint8_t Controller::ReadData(Instant now)
{
	const uint8_t value = state_.dataRegister;
	StepAddressCounter(state_.increment);
	LoadDataRegister();
	StartBusy(now, kDataTime);
	return value;
}

void Controller::StepAddressCounter(bool up)
{
	// Adding kCgramSize - 1 before the modulo steps back by one without going negative, so 0 wraps
	// to the last address.
	if (state_.acSelectsCgram)
		state_.addressCounter = static_cast<uint8_t>((state_.addressCounter + (up ? 1 : kCgramSize - 1)) % kCgramSize);
	else
		state_.addressCounter = NextDdramAddress(state_.addressCounter, state_.twoLines, up);
}

// Each line rotates within its own length: 40 cells per line with two
// lines, all 80 with one.
void Controller::ShiftDisplay(bool left)
{
	const unsigned length = LineLength();
	state_.displayShift = static_cast<uint8_t>((state_.displayShift + (left ? 1 : length - 1)) % length);
}

unsigned Controller::LineLength() const { return state_.twoLines ? 40 : kDdramSize; }

void Controller::LoadDataRegister() { state_.dataRegister = RamAtAddressCounter(); }

uint8_t &Controller::RamAtAddressCounter()
{
	if (state_.acSelectsCgram)
		return state_.cgram[state_.addressCounter % kCgramSize];
	return state_.ddram[CellOfDdramAddress(state_.twoLines, state_.addressCounter)];
}

// A faster oscillator shortens the wait: at 540 kHz, 37 us becomes 18.5 us. Multiplying before
// dividing keeps the integer arithmetic from losing the ratio's fraction.
void Controller::StartBusy(Instant now, Duration nominal) { busyUntil_ = now + nominal * kNominalOscillatorHz / oscillatorHz_; }

} // namespace hd44780
