// The serial adapter without a terminal: the framing across reads, the
// controller's own pace on a simulated clock, and refused bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board.h"
#include "serial_adapter.h"
#include "decoder.h"
#include "four_bit_startup.h"

namespace {

using namespace std::chrono_literals;
using framing::Decoded;
using hd44780::Register;
using Kind = framing::Decoded::Kind;

constexpr Decoded I(uint8_t byte) { return {Kind::Instruction, byte}; }
constexpr Decoded D(uint8_t byte) { return {Kind::Data, byte}; }

struct DecoderCase {
	const char *name;
	std::vector<std::vector<uint8_t>> reads;
	std::vector<Decoded> decoded;
};

const DecoderCase kDecoderCases[] = {
    {"data_only", {{'a', 'b', 0x00, 0xFF}}, {D('a'), D('b'), D(0x00), D(0xFF)}},
    {"instruction_then_data", {{0xFE, 0x38, 'x'}}, {I(0x38), D('x')}},
    {"prefix_split_across_reads", {{'a', 0xFE}, {0x80, 'b'}}, {D('a'), I(0x80), D('b')}},
    {"instruction_at_end_of_read", {{'a', 0xFE, 0x01}, {'b'}}, {D('a'), I(0x01), D('b')}},
    {"prefix_prefix_is_instruction_fe", {{0xFE, 0xFE, 0xFE}, {0xFE, 'c'}}, {I(0xFE), I(0xFE), D('c')}},
    {"prefix_alone_in_each_read", {{0xFE}, {0x40}, {0xFE}, {0xC0}}, {I(0x40), I(0xC0)}},
    {"empty_reads", {{}, {0xFE}, {}, {0x0C}}, {I(0x0C)}},
};

class SerialDecoderTest : public testing::TestWithParam<DecoderCase> {};

// lcdserializer, read by read as the adapter gets its line.
TEST_P(SerialDecoderTest, DecodesTheFraming)
{
	framing::Decoder decoder(framing::Default());
	std::vector<Decoded> decoded;
	for (const std::vector<uint8_t> &read : GetParam().reads)
		for (const uint8_t byte : read)
			if (const auto event = decoder.Feed(byte))
				decoded.push_back(*event);
	EXPECT_EQ(decoded, GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(Cases, SerialDecoderTest, testing::ValuesIn(kDecoderCases),
                         [](const auto &info) { return std::string(info.param.name); });

class SimulatedClock final : public atf::BusClock {
public:
	hd44780::Instant Now() override { return now_; }
	void SleepUntil(hd44780::Instant when) override { now_ = std::max(now_, when); }

private:
	hd44780::Instant now_{1s};
};

class SerialAdapterTest : public testing::Test {
protected:
	SimulatedClock clock_;
	// After the controller's power-on busy time.
	const hd44780::Instant t0_ = clock_.Now() + 20ms;
	vboard::Board board_{0, {20, 4}, clock_};
	vboard::SerialAdapter adapter_{board_, framing::Default()};
	std::vector<std::string> trace_;

	void SetUp() override
	{
		board_.SetTraceSink([this](const std::string &line) { trace_.push_back(line); });
	}
	std::size_t Written() const { return trace_.size(); }
};

// A burst goes to the controller back to back, one byte every 41 us (37 us
// per instruction, 1.52 ms after a clear), none while it is busy, none lost,
// none before the board's time.
TEST_F(SerialAdapterTest, DrainsABurstAtTheControllersPace)
{
	std::vector<uint8_t> burst = {0xFE, 0x38, 0xFE, 0x01};
	const std::string text(200, 'x');
	burst.insert(burst.end(), text.begin(), text.end());
	adapter_.Take(burst, false, t0_);
	EXPECT_EQ(adapter_.BytesTaken(), burst.size());
	EXPECT_EQ(adapter_.Queued(), 202u);

	const hd44780::Instant dataStart = t0_ + 37us + 1520us;
	const struct {
		hd44780::Instant at;
		std::size_t written;
	} kSteps[] = {
	    {t0_ - 1us, 0},       {t0_, 1},       {t0_ + 37us - 1ns, 1},        {t0_ + 37us, 2},
	    {dataStart - 1ns, 2}, {dataStart, 3}, {dataStart + 41us * 99, 102}, {dataStart + 41us * 199, 202},
	};
	for (const auto &step : kSteps) {
		adapter_.Drain(step.at);
		EXPECT_EQ(Written(), step.written) << "at +" << (step.at - t0_).count() << " ns";
	}
	EXPECT_TRUE(adapter_.Idle());
	EXPECT_FALSE(adapter_.NextDue());
	const hd44780::View view = board_.Display();
	EXPECT_EQ(view.ignoredWhileBusy, 0u);
	EXPECT_EQ(board_.ControllerBusyUntil(), dataStart + 41us * 200);
	EXPECT_EQ(trace_.front(), "serial write-instruction 0x38");
	EXPECT_EQ(trace_.back(), "serial write-data 0x78 \"x\"");
}

// A byte is written no earlier than it came in, even with the controller idle.
TEST_F(SerialAdapterTest, WritesNoByteBeforeItCameIn)
{
	adapter_.Take(std::vector<uint8_t>{'a'}, false, t0_);
	adapter_.Drain(t0_ + 1ms);
	adapter_.Take(std::vector<uint8_t>{'b'}, false, t0_ + 5ms);
	EXPECT_EQ(adapter_.NextDue(), t0_ + 5ms);
	adapter_.Drain(t0_ + 5ms);
	EXPECT_EQ(board_.ControllerBusyUntil(), t0_ + 5ms + 41us);
	EXPECT_EQ(board_.Display().ddram[0], 'a');
	EXPECT_EQ(board_.Display().ddram[1], 'b');
}

// Refused bytes are counted and dropped, and the framing stays in step: a
// prefix refused makes the next byte taken an instruction.
TEST_F(SerialAdapterTest, CountsRefusedBytesAndKeepsTheFraming)
{
	adapter_.Take(std::vector<uint8_t>{'a', 'b', 0xFE}, true, t0_);
	EXPECT_EQ(adapter_.BytesRefused(), 3u);
	EXPECT_TRUE(adapter_.Idle());
	adapter_.Take(std::vector<uint8_t>{0x85, 'z'}, false, t0_);
	adapter_.Drain(t0_ + 1ms);
	EXPECT_EQ(adapter_.BytesTaken(), 2u);
	const hd44780::View view = board_.Display();
	EXPECT_EQ(view.ddram[5], 'z'); // set-DDRAM-address 5, then the data
	EXPECT_EQ(view.ddram[0], ' ');
}

} // namespace

namespace {

// LCDd's start on a 4-bit adapter: its one function set 0x28, display on, clear, a character.
const std::vector<uint8_t> kLcdd4BitStart = {0xFE, 0x28, 0xFE, 0x0C, 0xFE, 0x01, 0xFE, 0x06, 'H', 'i'};

class FourBitAdapterTest : public SerialAdapterTest {
protected:
	vboard::SerialAdapter fourBit_{board_, *framing::Find("vdr-lcd")};

	void Run(vboard::SerialAdapter &adapter, const std::vector<uint8_t> &bytes, hd44780::Instant at)
	{
		adapter.NewPeer();
		adapter.Take(bytes, false, at);
		adapter.Drain(at + 1s);
		clock_.SleepUntil(at + 1s);
	}
};

// Whatever state the controller is in when a peer comes (8-bit after reset,
// 4-bit, 4-bit with half a byte taken), the adapter's start-up and LCDd's
// own function set bring it up in 4-bit mode with two lines, every byte in
// its place and none ignored.
TEST_F(FourBitAdapterTest, LcddsStartBringsTheDisplayUpFromAnyState)
{
	const struct {
		const char *name;
		std::vector<std::pair<Register, uint8_t>> before; // bus cycles made first, 8-bit adapter style
	} cases[] = {
	    {"after reset", {}},
	    {"in 4-bit mode", {{Register::Instruction, 0x20}}},
	    {"4-bit with half a byte taken", {{Register::Instruction, 0x20}, {Register::Data, 0x40}}},
	};
	hd44780::Instant at = t0_;
	for (const auto &c : cases) {
		vboard::Board board{0, {20, 4}, clock_};
		vboard::SerialAdapter adapter{board, *framing::Find("vdr-lcd")};
		at += 1s;
		for (const auto &[rs, bus] : c.before) {
			board.WriteController(rs, bus, at);
			at += 1ms;
		}
		Run(adapter, kLcdd4BitStart, at);
		const hd44780::View view = board.Display();
		EXPECT_FALSE(view.eightBitBus) << c.name;
		EXPECT_TRUE(view.twoLines) << c.name;
		EXPECT_TRUE(view.displayOn) << c.name;
		EXPECT_EQ(view.ddram[0], 'H') << c.name;
		EXPECT_EQ(view.ddram[1], 'i') << c.name;
		EXPECT_EQ(view.addressCounter, 2) << c.name;
		EXPECT_EQ(view.ignoredWhileBusy, 0u) << c.name;
		at += 2s;
	}
}

// Two transfers per byte, traced once as the byte the peer meant; the
// start-up's nibbles traced as such; the bytes counted as taken, not the start-up.
TEST_F(FourBitAdapterTest, TracesTheStartupNibblesAndEachByteOnce)
{
	Run(fourBit_, {0xFE, 0x28, 'A'}, t0_);
	const std::vector<std::string> expected = {"serial write-instruction nibble 0x03", "serial write-instruction nibble 0x03",
	                                           "serial write-instruction nibble 0x03", "serial write-instruction nibble 0x02",
	                                           "serial write-instruction 0x28",        "serial write-data 0x41 \"A\""};
	EXPECT_EQ(trace_, expected);
	EXPECT_EQ(fourBit_.BytesTaken(), 3u);
	EXPECT_EQ(board_.Display().ddram[0], 'A');
}

// A peer whose bytes are refused (a host holds the board) makes the adapter
// write nothing, not even its start-up; its first byte taken later brings it.
TEST_F(FourBitAdapterTest, NoStartupWhileTheBytesAreRefused)
{
	fourBit_.NewPeer();
	fourBit_.Take(kLcdd4BitStart, true, t0_);
	fourBit_.Drain(t0_ + 1s);
	EXPECT_TRUE(trace_.empty());
	EXPECT_TRUE(fourBit_.Idle());
	fourBit_.Take(kLcdd4BitStart, false, t0_ + 1s);
	fourBit_.Drain(t0_ + 2s);
	EXPECT_EQ(trace_.size(), 4u + 6u);
	EXPECT_FALSE(board_.Display().eightBitBus);
}

// A peer that left a half-sent escape does not make the next peer's first
// byte an instruction.
TEST_F(SerialAdapterTest, ANewPeerStartsWithAFreshDecoder)
{
	adapter_.NewPeer();
	adapter_.Take(std::vector<uint8_t>{'a', 0xFE}, false, t0_);
	adapter_.NewPeer();
	adapter_.Take(std::vector<uint8_t>{0x01}, false, t0_ + 1ms);
	adapter_.Drain(t0_ + 1s);
	const hd44780::View view = board_.Display();
	EXPECT_EQ(view.ddram[0], 'a');
	EXPECT_EQ(view.ddram[1], 0x01); // data, not a clear
	EXPECT_EQ(view.addressCounter, 2);
}

// An 8-bit adapter meeting a controller a 4-bit peer left in 4-bit mode
// brings it back to 8 bits before LCDd's bytes.
TEST_F(FourBitAdapterTest, AnEightBitPeerAfterAFourBitOneGetsTheEightBitBusBack)
{
	Run(fourBit_, kLcdd4BitStart, t0_);
	ASSERT_FALSE(board_.Display().eightBitBus);
	Run(adapter_, {0xFE, 0x38, 0xFE, 0x01, 'O', 'k'}, t0_ + 2s);
	const hd44780::View view = board_.Display();
	EXPECT_TRUE(view.eightBitBus);
	EXPECT_EQ(view.ddram[0], 'O');
	EXPECT_EQ(view.ddram[1], 'k');
	EXPECT_EQ(view.ignoredWhileBusy, 0u);
}

} // namespace
