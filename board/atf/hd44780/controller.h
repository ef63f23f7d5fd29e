// An HD44780 display controller as seen from its bus: instruction and data
// writes, status and data reads, with the busy flag and the address
// counter behaving as on the chip.
//
// Time is passed in by the caller as a monotonic instant, so the model has
// no clock of its own: a board drives it with the real clock, tests with
// chosen instants. A write that arrives while the controller is busy is not
// accepted (the chip's behaviour is undefined; real firmware waits for
// BF=0) and is counted in View::ignoredWhileBusy.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "view.h"

namespace hd44780 {

using Instant = std::chrono::nanoseconds; // since any fixed epoch
using Duration = std::chrono::nanoseconds;

// Register select: RS=0 instruction register, RS=1 data register.
enum class Register : uint8_t { Instruction = 0, Data = 1 };

// Execution times at the nominal 270 kHz oscillator.
inline constexpr Duration kClearHomeTime = std::chrono::microseconds(1520);
inline constexpr Duration kInstructionTime = std::chrono::microseconds(37);
inline constexpr Duration kDataTime = std::chrono::microseconds(41); // 37 + 4 (tADD)
inline constexpr Duration kPowerOnBusyTime = std::chrono::milliseconds(10);
inline constexpr uint32_t kNominalOscillatorHz = 270000;

class Controller {
public:
	// Power-on reset at `powerOn`: clear display, 8-bit bus, one line,
	// 5x8 font, display/cursor/blink off, increment, no shift; BF=1 for
	// about 10 ms. CGRAM content is undefined on the chip; here it is zero.
	Controller(Geometry geometry, Instant powerOn, uint32_t oscillatorHz = kNominalOscillatorHz);

	// One bus write cycle. On an 8-bit bus `bus` is the byte; on a 4-bit bus
	// only D7..D4 count and two cycles, high nibble first, make one byte,
	// carried out as the second cycle's RS says. Returns false when the
	// controller was busy and ignored the cycle.
	bool Write(Register rs, uint8_t bus, Instant now);

	// One bus read cycle: status (BF | AC) for Register::Instruction, the
	// data register for Register::Data. On a 4-bit bus the byte comes as
	// two cycles, high nibble first, each on D7..D4 (D3..D0 are 0).
	//
	// On a 4-bit bus reads and writes count their cycles together, as the
	// chip does: a cycle is the first or the second half of whatever access
	// is under way, so a lost or extra half shifts every later byte by a
	// nibble until the interface is set up by instruction again.
	uint8_t Read(Register rs, Instant now);

	// Whether the next 4-bit cycle is the second half of an access.
	bool HalfByteTaken() const { return secondHalfNext_; }

	bool Busy(Instant now) const { return now < busyUntil_; }
	Instant BusyUntil() const { return busyUntil_; }

	View Snapshot(Instant now) const;

private:
	void Execute(Register rs, uint8_t byte, Instant now);
	void ExecuteInstruction(uint8_t byte, Instant now);
	void WriteData(uint8_t byte, Instant now);
	uint8_t ReadData(Instant now);
	uint8_t ReadByte(Register rs, Instant now);

	void ClearDisplay();
	void ReturnHome();
	void EntryModeSet(uint8_t byte);
	void DisplayControl(uint8_t byte);
	void CursorOrDisplayShift(uint8_t byte);
	void FunctionSet(uint8_t byte);
	void SetCgramAddress(uint8_t address);
	void SetDdramAddress(uint8_t address);

	void StepAddressCounter(bool up);
	void ShiftDisplay(bool left);
	unsigned LineLength() const;
	void LoadDataRegister();
	uint8_t &RamAtAddressCounter();
	void StartBusy(Instant now, Duration nominal);

	View state_;
	Instant busyUntil_{};
	uint32_t oscillatorHz_;
	// 4-bit bus: whether the next cycle is a second half, and the byte the
	// halves meet in (a write's high nibble, or the byte a read gives out).
	bool secondHalfNext_ = false;
	uint8_t halves_ = 0;
};

} // namespace hd44780
