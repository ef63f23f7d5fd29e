// The controller wired four bits, driven at its pins as a port expander
// drives a 4-bit-wired module: D7..D4 carry the nibbles, D3..D0 are open
// (held high by the chip's pull-ups).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hd44780/controller.h"
#include "hd44780/pin_interface.h"

namespace {

using namespace std::chrono_literals;
using hd44780::Controller;
using hd44780::Duration;
using hd44780::PinLevels;

constexpr bool kInstruction = false;
constexpr bool kData = true;

// One step at the pins: a write cycle of a nibble, a read cycle (its nibble
// noted as a hex digit), a wait, or a whole byte sent once BF is 0.
struct Op {
	enum Kind { Nibble, Read, Skip, Wait, Byte } kind;
	bool rs = false;
	uint8_t value = 0;
	Duration wait{};
};
Op N(uint8_t nibble, bool rs = kInstruction) { return {Op::Nibble, rs, nibble}; }
Op Rd(bool rs) { return {Op::Read, rs}; }
Op Skip(bool rs) { return {Op::Skip, rs}; } // a read cycle whose nibble is not noted
Op W(Duration d) { return {Op::Wait, false, 0, d}; }
Op B(uint8_t byte, bool rs = kInstruction) { return {Op::Byte, rs, byte}; }

using Ops = std::vector<Op>;
Ops operator+(Ops a, const Ops &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}
Ops Text(const char *text)
{
	Ops ops;
	for (; *text; ++text)
		ops.push_back(B(static_cast<uint8_t>(*text), kData));
	return ops;
}

// The start-up by instruction for a 4-bit bus, with the data sheet's waits.
const Ops kStartUp = {W(15ms), N(0x3), W(4100us), N(0x3), W(100us), N(0x3), W(100us), N(0x2), W(100us)};
// Then two lines, display on, clear, increment.
const Ops kSetUp = {B(0x28), B(0x0C), B(0x01), B(0x06)};

// A powered-up controller on 4-bit pins.
class Wiring {
public:
	Wiring() : chip_({20, 2}, now_), pins_(chip_) { now_ += hd44780::kPowerOnBusyTime; }

	void Run(const Ops &ops)
	{
		for (const Op &op : ops) {
			switch (op.kind) {
			case Op::Nibble: Cycle(op.rs, false, op.value); break;
			case Op::Read: reads_ += "0123456789abcdef"[Cycle(op.rs, true, 0xF) >> 4]; break;
			case Op::Skip: Cycle(op.rs, true, 0xF); break;
			case Op::Wait: now_ += op.wait; break;
			case Op::Byte:
				now_ = std::max(now_, chip_.BusyUntil());
				Cycle(op.rs, false, op.value >> 4);
				Cycle(op.rs, false, op.value & 0x0F);
				break;
			}
		}
		now_ = std::max(now_, chip_.BusyUntil());
	}

	std::string Row(uint8_t row) const
	{
		const hd44780::View view = chip_.Snapshot(now_);
		std::string text;
		for (uint8_t column = 0; column < view.geometry.columns; ++column) {
			const auto code = hd44780::VisibleCode(view, row, column);
			text += code ? static_cast<char>(*code) : '~';
		}
		return text;
	}

	Controller &Chip() { return chip_; }
	hd44780::PinInterface &Pins() { return pins_; }
	hd44780::Instant &Now() { return now_; }
	const std::string &Reads() const { return reads_; }

private:
	// One E pulse of 1 us with the nibble on D7..D4; what D7..D0 read while
	// E was high.
	uint8_t Cycle(bool rs, bool rw, uint8_t nibble)
	{
		const uint8_t data = static_cast<uint8_t>(nibble << 4 | 0x0F);
		pins_.Set({rs, rw, false, data}, now_);
		pins_.Set({rs, rw, true, data}, now_);
		const uint8_t seen = pins_.Driven().value_or(data);
		now_ += 1us;
		pins_.Set({rs, rw, false, data}, now_);
		now_ += 1us;
		return seen;
	}

	hd44780::Instant now_{1s};
	Controller chip_;
	hd44780::PinInterface pins_;
	std::string reads_;
};

struct Case {
	const char *name;
	Ops before; // the state the controller is left in
	Ops steps;
	bool eightBit;
	bool halfTaken;
	std::string reads;
	std::string row0; // prefix of the first row
	std::string row1; // prefix of the second row
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

// A controller left in 4-bit mode with the high nibble `n` of an access taken.
Ops HalfTaken(uint8_t n, bool rs = kInstruction) { return kStartUp + kSetUp + Text("xy") + Ops{N(n, rs)}; }

const Case kCases[] = {
    {"power_on_is_eight_bit", {}, {B(0x38)}, true, false, "", "~~", "~~"},
    {"function_set_dl0_switches_in_one_cycle", {}, {N(0x2)}, false, false, "", "~~", "~~"},
    {"bytes_go_high_nibble_first", kStartUp, kSetUp + Text("AB"), false, false, "", "AB  ", "    "},
    {"start_up_from_power_on", {}, kStartUp + kSetUp + Text("Hi"), false, false, "", "Hi  ", "    "},
    {"start_up_from_eight_bit_two_lines", {B(0x38), B(0x0C)}, kStartUp + kSetUp + Text("Hi"), false, false, "", "Hi  ", "    "},
    {"start_up_from_four_bit_in_step", kStartUp + kSetUp + Text("xy"), kStartUp + kSetUp + Text("Hi"), false, false, "", "Hi  ",
     "    "},
    // The first nibble 3 completes whatever half byte was taken: a return
    // home, a cursor shift, a function set that stays 4-bit or goes 8-bit,
    // a CGRAM or DDRAM address, a data write.
    {"start_up_after_half_taken_0", HalfTaken(0x0), kStartUp + kSetUp + Text("Hi"), false, false, "", "Hi  ", "    "},
    {"start_up_after_half_taken_1", HalfTaken(0x1), kStartUp + kSetUp + Text("Hi"), false, false, "", "Hi  ", "    "},
    {"start_up_after_half_taken_2", HalfTaken(0x2), kStartUp + kSetUp + Text("Hi"), false, false, "", "Hi  ", "    "},
    {"start_up_after_half_taken_3", HalfTaken(0x3), kStartUp + kSetUp + Text("Hi"), false, false, "", "Hi  ", "    "},
    {"start_up_after_half_taken_4", HalfTaken(0x4), kStartUp + kSetUp + Text("Hi"), false, false, "", "Hi  ", "    "},
    {"start_up_after_half_taken_8", HalfTaken(0x8), kStartUp + kSetUp + Text("Hi"), false, false, "", "Hi  ", "    "},
    {"start_up_after_half_taken_f", HalfTaken(0xF), kStartUp + kSetUp + Text("Hi"), false, false, "", "Hi  ", "    "},
    {"start_up_after_half_data_byte", HalfTaken(0x4, kData), kStartUp + kSetUp + Text("Hi"), false, false, "", "Hi  ", "    "},
    // Status: BF AC6 AC5 AC4, then AC3..AC0; busy right after a write.
    {"status_reads_in_two_nibbles",
     kStartUp + kSetUp,
     {B(0xC5), W(50us), Rd(kInstruction), Rd(kInstruction)},
     false,
     false,
     "45",
     "    ",
     "    "},
    {"status_shows_busy_in_first_nibble",
     kStartUp + kSetUp,
     {B('A', kData), Rd(kInstruction), Rd(kInstruction)},
     false,
     false,
     "81",
     "A   ",
     "    "},
    {"data_reads_in_two_nibbles",
     kStartUp + kSetUp + Text("AB"),
     {B(0x80), W(50us), Rd(kData), Rd(kData), W(50us), Rd(kData), Rd(kData)},
     false,
     false,
     "4142",
     "AB  ",
     "    "},
    // Reads and writes count their halves together: a read cycle after a
    // half-written byte is that access's second half.
    {"read_cycle_completes_a_half_written_access", kStartUp + kSetUp, Ops{N(0x8), Skip(kInstruction)} + Text("A"), false, false,
     "", "A   ", "    "},
    // A lost high nibble: 'A' 'B' 'C' arrive as 1 4 2 4 3, taken as 0x14,
    // 0x24 and half of a byte.
    {"lost_nibble_shifts_later_bytes",
     kStartUp + kSetUp,
     {N(0x1, kData), N(0x4, kData), W(50us), N(0x2, kData), W(50us), N(0x4, kData), W(50us), N(0x3, kData)},
     false,
     true,
     "",
     "\x14\x24  ",
     "    "},
    {"lost_nibble_until_start_up", kStartUp + kSetUp + Ops{N(0x1, kData)} + Text("AB"), kStartUp + kSetUp + Text("Hi"), false,
     false, "", "Hi  ", "    "},
    // The second half's RS decides what the byte is.
    {"mismatched_rs_takes_the_second_half",
     kStartUp + kSetUp,
     {N(0x4, kInstruction), N(0x1, kData)},
     false,
     false,
     "",
     "A   ",
     "    "},
};

class FourBitCase : public ::testing::TestWithParam<Case> {};

TEST_P(FourBitCase, EndsInExpectedModeReadsAndGlass)
{
	const Case &c = GetParam();
	Wiring wiring;
	wiring.Run(c.before);
	wiring.Run(c.steps);
	const hd44780::View view = wiring.Chip().Snapshot(wiring.Now());
	EXPECT_EQ(view.eightBitBus, c.eightBit);
	EXPECT_EQ(wiring.Chip().HalfByteTaken(), c.halfTaken);
	EXPECT_EQ(wiring.Reads(), c.reads);
	EXPECT_EQ(wiring.Row(0).substr(0, c.row0.size()), c.row0);
	EXPECT_EQ(wiring.Row(1).substr(0, c.row1.size()), c.row1);
}

INSTANTIATE_TEST_SUITE_P(Nibbles, FourBitCase, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PinInterface, WriteTakesDataOnTheFallingEdgeWithRsAndRwOfTheRisingOne)
{
	Wiring wiring;
	hd44780::PinInterface &pins = wiring.Pins();
	hd44780::Instant t = wiring.Now();
	pins.Set({false, false, true, 0x00}, t);      // E rises with RS=0
	pins.Set({true, false, true, 0x38}, t + 1us); // RS changes and data settles while E is high
	EXPECT_TRUE(wiring.Chip().Snapshot(t + 1us).eightBitBus && !wiring.Chip().Snapshot(t + 1us).twoLines);
	pins.Set({true, false, false, 0x38}, t + 2us); // falling edge: instruction 0x38
	EXPECT_TRUE(wiring.Chip().Snapshot(t + 2us).twoLines);
	EXPECT_EQ(pins.Cycles(), 1u);
}

TEST(PinInterface, ReadDrivesTheBusOnlyWhileEIsHigh)
{
	Wiring wiring;
	hd44780::PinInterface &pins = wiring.Pins();
	const hd44780::Instant t = wiring.Now();
	pins.Set({false, true, false, 0xFF}, t);
	EXPECT_FALSE(pins.Driven());
	pins.Set({false, true, true, 0xFF}, t + 1us);
	ASSERT_TRUE(pins.Driven());
	EXPECT_EQ(*pins.Driven(), 0x00); // BF 0, AC 0
	pins.Set({false, true, false, 0xFF}, t + 2us);
	EXPECT_FALSE(pins.Driven());
	EXPECT_EQ(wiring.Chip().Snapshot(t + 2us).ignoredWhileBusy, 0u);
}

} // namespace
