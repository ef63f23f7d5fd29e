// The controller model, driven at chosen instants: each step waits until
// the controller is no longer busy, as firmware that polls BF would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hd44780/controller.h"

namespace {

using namespace std::chrono_literals;
using hd44780::Controller;
using hd44780::Register;

// Feeds lists of bus steps to hd44780::Controller and compares its snapshot, the bytes read and
// the visible rows with the expected ones. Time is a plain value passed to the controller, so no
// test sleeps. I, D, R and Text make the steps, operator+ joins them, and Bench plays them, moving
// its clock to BusyUntil before each one. Tests of busy periods call the controller directly with
// instants of their own, because Bench would wait those periods out.
enum class Kind { Instruction, Data, ReadData };
struct Step {
	Kind kind;
	uint8_t value = 0;
};
Step I(uint8_t v) { return {Kind::Instruction, v}; }
Step D(uint8_t v) { return {Kind::Data, v}; }
const Step R{Kind::ReadData};

std::vector<Step> Text(const char *text)
{
	std::vector<Step> steps;
	for (; *text; ++text)
		steps.push_back(D(static_cast<uint8_t>(*text)));
	return steps;
}

// The left operand is a copy, so joining steps to kTwoLines or kOneLine leaves those shared lists
// as they were.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step> &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

// A powered-up controller, with an instant that only moves forward.
class Bench {
public:
	explicit Bench(hd44780::Geometry g = {20, 2}) : controller_(g, now_) { now_ += hd44780::kPowerOnBusyTime; }

	// Plays the steps one after another and appends what data reads return to reads_. A failed
	// ASSERT ends only Run, and the calling test goes on.
	void Run(const std::vector<Step> &steps)
	{
		for (const Step &step : steps) {
			// BusyUntil may lie in the past, and max keeps the clock from going back to it.
			now_ = std::max(now_, controller_.BusyUntil());
			if (step.kind == Kind::ReadData)
				reads_ += static_cast<char>(controller_.Read(Register::Data, now_));
			else
				ASSERT_TRUE(
				    controller_.Write(step.kind == Kind::Data ? Register::Data : Register::Instruction, step.value, now_));
		}
		now_ = std::max(now_, controller_.BusyUntil());
	}

	// Row `row` as characters; '~' where the glass is dark.
	std::string Row(uint8_t row) const
	{
		const hd44780::View view = View();
		std::string text;
		for (uint8_t column = 0; column < view.geometry.columns; ++column) {
			// An empty result means that the cell is dark, as in the second row in one-line mode;
			// a blank cell gives a space.
			const auto code = hd44780::VisibleCode(view, row, column);
			text += code ? static_cast<char>(*code) : '~';
		}
		return text;
	}

	hd44780::View View() const { return controller_.Snapshot(now_); }
	Controller &Chip() { return controller_; }
	hd44780::Instant &Now() { return now_; }
	const std::string &Reads() const { return reads_; }

private:
	// Must stay ahead of controller_: members are initialised in the order of declaration, and the
	// controller is built from now_.
	hd44780::Instant now_{1s};
	Controller controller_;
	std::string reads_;
};

// Function set, display on, clear, entry increment: the usual start.
std::vector<Step> Start(uint8_t functionSet) { return {I(functionSet), I(0x0C), I(0x01), I(0x06)}; }
const std::vector<Step> kTwoLines = Start(0x38);
const std::vector<Step> kOneLine = Start(0x30);

struct Case {
	const char *name;
	std::vector<Step> steps;
	uint8_t ac;
	uint8_t shift;
	std::string reads;
	std::string row0; // prefix of the first row
	std::string row1; // prefix of the second row
};

// gtest prints a case through this function; without it the struct would come out as raw bytes.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

// In two_line_ac_wraps_27_to_40, 0xA7 sets address 0x27, 'a' fills that last cell of line one,
// outside the 20-column window, and 'b' lands at 0x40, which leaves 0x41. In
// entry_shift_right_when_decrementing, 'A' goes to cell 5, the counter drops to 4 and the shift
// becomes 39; column c shows cell (c + 39) % 40, so 'A' appears in column 6. In
// read_after_write_returns_stale_latch the counter is at the blank cell 2, yet the read gives the
// 'B' still in the latch and moves on to 3.
const Case kCases[] = {
    {"two_line_ac_wraps_27_to_40", kTwoLines + std::vector{I(0xA7)} + Text("ab"), 0x41, 0, "", "    ", "b   "},
    {"two_line_ac_wraps_67_to_00", kTwoLines + std::vector{I(0xE7)} + Text("xy"), 0x01, 0, "", "y   ", "    "},
    {"two_line_ac_down_wraps_40_to_27", kTwoLines + std::vector{I(0x04), I(0xC0)} + Text("m"), 0x27, 0, "", "    ", "m   "},
    {"two_line_ac_down_wraps_00_to_67", kTwoLines + std::vector{I(0x04), I(0x80)} + Text("n"), 0x67, 0, "", "n   ", "    "},
    {"one_line_ac_wraps_4f_to_00", kOneLine + std::vector{I(0xCF)} + Text("qr"), 0x01, 0, "", "r   ", "~~~~"},
    {"one_line_ac_down_wraps_00_to_4f", kOneLine + std::vector{I(0x04), I(0x80)} + Text("s"), 0x4F, 0, "", "s   ", "~~~~"},
    {"one_line_mode_hides_line_two", kOneLine + Text("AB") + std::vector{I(0xC0)} + Text("CD"), 0x42, 0, "", "AB  ", "~~~~"},
    {"power_on_state_is_one_line_and_dark", Text("AB"), 0x02, 0, "", "~~~~", "~~~~"},
    {"home_keeps_ddram_and_decrement", kTwoLines + Text("HI") + std::vector{I(0x04), I(0x02)} + Text("X"), 0x67, 0, "", "XI  ",
     "    "},
    {"clear_blanks_and_sets_increment", kTwoLines + Text("HI") + std::vector{I(0x04), I(0x01)} + Text("Y"), 0x01, 0, "", "Y   ",
     "    "},
    {"clear_keeps_entry_shift", kTwoLines + std::vector{I(0x05), I(0x01)} + Text("Z"), 0x01, 1, "", "    ", "    "},
    {"display_shift_left_moves_window_not_ac",
     kTwoLines + Text("ABC") + std::vector{I(0xC0)} + Text("xyz") + std::vector{I(0x18)}, 0x43, 1, "", "BC  ", "yz  "},
    {"display_shift_right_wraps_within_line", kTwoLines + Text("ABC") + std::vector{I(0xA7)} + Text("L") + std::vector{I(0x1C)},
     0x40, 39, "", "LABC", "    "},
    {"home_cancels_display_shift", kTwoLines + Text("ABC") + std::vector{I(0x18), I(0x18), I(0x02)}, 0x00, 0, "", "ABC ", "    "},
    {"entry_shift_on_ddram_write", kTwoLines + std::vector{I(0x07)} + Text("AB"), 0x02, 2, "", "    ", "    "},
    {"entry_shift_right_when_decrementing", kTwoLines + std::vector{I(0x05), I(0x85)} + Text("A"), 0x04, 39, "", "      A",
     "    "},
    {"no_entry_shift_on_cgram_write", kTwoLines + std::vector{I(0x07), I(0x40), D(0x1F), D(0x11)}, 0x02, 0, "", "    ", "    "},
    {"no_entry_shift_on_reads", kTwoLines + Text("AB") + std::vector{I(0x07), I(0x80), R, R}, 0x02, 0, "AB", "AB  ", "    "},
    {"reads_after_address_set_walk_ddram", kTwoLines + Text("ABC") + std::vector{I(0x80), R, R, R}, 0x03, 0, "ABC", "ABC ",
     "    "},
    {"read_after_write_returns_stale_latch", kTwoLines + Text("AB") + std::vector{R}, 0x03, 0, "B", "AB  ", "    "},
    {"cursor_shift_reloads_the_latch", kTwoLines + Text("ABC") + std::vector{I(0x80), I(0x14), R, I(0x10), I(0x10), R}, 0x01, 0,
     "BA", "ABC ", "    "},
    {"cgram_write_then_read_back", kTwoLines + std::vector{I(0x48), D(0x11), D(0x0A), I(0x48), R, R}, 0x0A, 0, "\x11\x0A", "    ",
     "    "},
    {"cgram_address_wraps_3f_to_00", kTwoLines + std::vector{I(0x7F), D(0x01), D(0x02)}, 0x01, 0, "", "    ", "    "},
    {"address_in_gap_folds_to_line_two", kTwoLines + std::vector{I(0xA8)} + Text("G"), 0x41, 0, "", "    ", "G   "},
};

class ControllerCase : public ::testing::TestWithParam<Case> {};

TEST_P(ControllerCase, EndsWithExpectedAddressShiftReadsAndGlass)
{
	const Case &c = GetParam();
	Bench bench;
	bench.Run(c.steps);
	const hd44780::View view = bench.View();
	EXPECT_EQ(view.addressCounter, c.ac);
	EXPECT_EQ(view.displayShift, c.shift);
	EXPECT_EQ(bench.Reads(), c.reads);
	EXPECT_EQ(bench.Row(0).substr(0, c.row0.size()), c.row0);
	EXPECT_EQ(bench.Row(1).substr(0, c.row1.size()), c.row1);
	EXPECT_EQ(view.ignoredWhileBusy, 0u);
}

INSTANTIATE_TEST_SUITE_P(Instructions, ControllerCase, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ControllerReset, PowerOnStateAndBusyPeriod)
{
	const hd44780::Instant powerOn{5s};
	Controller chip({20, 2}, powerOn);
	const hd44780::View view = chip.Snapshot(powerOn);
	EXPECT_TRUE(view.busy);
	EXPECT_FALSE(view.twoLines);
	EXPECT_FALSE(view.displayOn || view.cursorOn || view.blinkOn);
	EXPECT_TRUE(view.eightBitBus && view.increment && !view.entryShift && !view.font5x10);
	EXPECT_EQ(view.ddram[0], 0x20);
	// A write 9 ms after power-on is refused and one at exactly 10 ms is taken, so the instant
	// that ends the busy period is already free.
	EXPECT_FALSE(chip.Write(Register::Instruction, 0x38, powerOn + 9ms));
	EXPECT_TRUE(chip.Write(Register::Instruction, 0x38, powerOn + 10ms));
}

TEST(ControllerBusy, StatusShowsBusyFlagAndAddressAndBusyWritesAreIgnored)
{
	Bench bench;
	bench.Run(kTwoLines + Text("AB"));
	const hd44780::Instant t = bench.Now();
	Controller &chip = bench.Chip();
	ASSERT_TRUE(chip.Write(Register::Data, 'C', t));
	// The address has already moved on to 0x03 while the write of 'C' is still executing.
	EXPECT_EQ(chip.Read(Register::Instruction, t + 40us), 0x80 | 0x03);
	EXPECT_FALSE(chip.Write(Register::Data, 'D', t + 40us));
	EXPECT_EQ(chip.Read(Register::Instruction, t + 41us), 0x03);
	EXPECT_EQ(chip.Snapshot(t + 41us).ignoredWhileBusy, 1u);
	// Direct calls to the chip don't move the bench's clock, so this row is seen at t: 'C' shows
	// from the moment its write is accepted.
	EXPECT_EQ(bench.Row(0).substr(0, 4), "ABC ");
}

struct Timing {
	uint8_t instruction;
	Register rs;
	hd44780::Duration busy;
};

TEST(ControllerBusy, ExecutionTimesAt270kHzAndScaled)
{
	const Timing timings[] = {
	    {0x01, Register::Instruction, 1520us}, {0x02, Register::Instruction, 1520us}, {0x03, Register::Instruction, 1520us},
	    {0x06, Register::Instruction, 37us},   {0x38, Register::Instruction, 37us},   {0x80, Register::Instruction, 37us},
	    {'A', Register::Data, 41us},
	};
	for (const Timing &timing : timings) {
		Bench bench;
		const hd44780::Instant t = bench.Now();
		ASSERT_TRUE(bench.Chip().Write(timing.rs, timing.instruction, t));
		EXPECT_EQ(bench.Chip().BusyUntil() - t, timing.busy) << int(timing.instruction);
	}
	const hd44780::Instant powerOn{1s};
	// Half of 270 kHz doubles the execution time: 1520 us becomes 3040 us.
	Controller slow({20, 2}, powerOn, 135000);
	ASSERT_TRUE(slow.Write(Register::Instruction, 0x01, powerOn + 20ms));
	EXPECT_EQ(slow.BusyUntil() - (powerOn + 20ms), 3040us);
}

TEST(ControllerBus, FourBitBusTakesNibblesHighFirst)
{
	Bench bench;
	// The first 0x20 is still taken as a whole byte and switches to the 4-bit bus. After that,
	// pairs form one byte each: 0x20 and 0x80 give 0x28 (two lines), 0x00 and 0xC0 give 0x0C
	// (display on), 0x00 and 0x10 give 0x01 (clear), and the data nibbles 0x40 and 0x10 give 0x41.
	bench.Run({I(0x20), I(0x20), I(0x80), I(0x00), I(0xC0), I(0x00), I(0x10), D(0x40), D(0x10)});
	hd44780::View view = bench.View();
	EXPECT_FALSE(view.eightBitBus);
	EXPECT_TRUE(view.twoLines);
	EXPECT_TRUE(view.displayOn);
	EXPECT_EQ(view.ddram[0], 0x41);
	Controller &chip = bench.Chip();
	EXPECT_EQ(chip.Read(Register::Instruction, bench.Now()), 0x00);
	EXPECT_EQ(chip.Read(Register::Instruction, bench.Now()), 0x10); // AC = 0x01, low nibble on D7..D4
}

TEST(ControllerGeometry, FourRowModuleContinuesLinesOneAndTwo)
{
	Bench bench({20, 4});
	// 0x94 sets address 0x14, 20 cells into line one, where row 2 begins; 0xD4 sets 0x54, the same
	// distance into line two, for row 3.
	bench.Run(kTwoLines + std::vector{I(0x94)} + Text("third") + std::vector{I(0xD4)} + Text("fourth"));
	EXPECT_EQ(bench.Row(2).substr(0, 5), "third");
	EXPECT_EQ(bench.Row(3).substr(0, 6), "fourth");
	EXPECT_EQ(bench.Row(0), std::string(20, ' '));
}

TEST(ControllerView, CursorSitsAtTheAddressCounter)
{
	Bench bench;
	bench.Run(kTwoLines + Text("AB") + std::vector{I(0x0E)});
	const hd44780::View view = bench.View();
	EXPECT_TRUE(hd44780::CursorAt(view, 0, 2));
	EXPECT_FALSE(hd44780::CursorAt(view, 0, 1));
	bench.Run({I(0x0C)});
	EXPECT_FALSE(hd44780::CursorAt(bench.View(), 0, 2));
}

TEST(ControllerView, CgramRowAddressesFor5x8And5x10)
{
	EXPECT_EQ(hd44780::CgramRowAddress(0x00, 0, false), 0x00);
	// A 5x8 character takes 8 addresses: 3 * 8 + 7 = 31 = 0x1F.
	EXPECT_EQ(hd44780::CgramRowAddress(0x03, 7, false), 0x1F);
	EXPECT_EQ(hd44780::CgramRowAddress(0x0B, 2, false), 0x1A); // bit 3 ignored
	// With 5x10 characters bit 0 of the code is ignored and each character takes 16 addresses:
	// 0x02 is character 1, so 1 * 16 + 10 = 26 = 0x1A.
	EXPECT_EQ(hd44780::CgramRowAddress(0x02, 10, true), 0x1A);
}

} // namespace
