// The serial adapter without a terminal: the framing across reads, the
// controller's own pace on a simulated clock, and refused bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board.h"
#include "serial_adapter.h"
#include "serial_decoder.h"

namespace {

using namespace std::chrono_literals;
using hd44780::Register;
using vboard::SerialByte;

constexpr SerialByte I(uint8_t byte) { return {Register::Instruction, byte}; }
constexpr SerialByte D(uint8_t byte) { return {Register::Data, byte}; }

struct DecoderCase {
	const char *name;
	std::vector<std::vector<uint8_t>> reads;
	std::vector<SerialByte> decoded;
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

TEST_P(SerialDecoderTest, DecodesTheFraming)
{
	vboard::SerialDecoder decoder;
	std::vector<SerialByte> decoded;
	for (const std::vector<uint8_t> &read : GetParam().reads)
		decoder.Feed(read, [&](const SerialByte &b) { decoded.push_back(b); });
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
	vboard::SerialAdapter adapter_{board_};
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
