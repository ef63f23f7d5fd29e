// The board library's I2C board as BRT_Open makes it, over the PCF8574
// double instead of /dev/i2c: the module downloaded, Init, text and reads
// through the board's requests, on the display behind the expander.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "brantor.h"
#include "linux/i2c_local_board.h"
#include "pcf8574_double.h"

namespace {

// A file that cannot be opened gives an empty vector and no error, so the first test checks for
// that before it downloads anything.
std::vector<uint8_t> QuaselAtf()
{
	std::ifstream in(QUASEL_ATF, std::ios::binary);
	return {std::istreambuf_iterator<char>(in), {}};
}

// The parameter goes into the board's wiring options beside kBackpackWiring; both tests run once
// with true (named "wired") and once with false ("tied_low"), and expect the same results.
class I2cLocalBoard : public ::testing::TestWithParam<bool> {
protected:
	void SetUp() override
	{
		auto bus = std::make_unique<i2c_testing::Pcf8574Double>(clock_, i2c::kBackpackWiring);
		// Taken before the move, which leaves bus null; chip_ does not own the double, so it is
		// good only while the double lives.
		chip_ = bus.get();
		board_ = brantor::MakeI2cLocalBoard(std::move(bus), {i2c::kBackpackWiring, GetParam()}, clock_);
		ASSERT_TRUE(board_);
	}

	// Two kinds of failure share the return value: a failed transfer is returned at once and last_
	// keeps the earlier reply, while a completed one replaces last_ and returns the board's own
	// result, even when that is an error.
	int32_t Request(wire::Op op, uint32_t a = 0, uint32_t b = 0, std::span<const uint8_t> data = {})
	{
		wire::ReplyView reply;
		const int32_t transfer = board_->Transact({op, a, b, 0, {}}, data, reply);
		if (transfer != BRT_SUCCESS)
			return transfer;
		last_.assign(reply.data.begin(), reply.data.end());
		return reply.result;
	}

	std::string Row0()
	{
		const hd44780::View view = chip_->Chip().Snapshot(clock_.Now());
		std::string text;
		for (uint8_t column = 0; column < view.geometry.columns; ++column)
			text += static_cast<char>(hd44780::VisibleCode(view, 0, column).value_or('~'));
		return text;
	}

	i2c_testing::ManualClock clock_;
	i2c_testing::Pcf8574Double *chip_ = nullptr;
	std::unique_ptr<brantor::OpenBoard> board_;
	std::vector<uint8_t> last_;
};

TEST_P(I2cLocalBoard, RunsTheModuleOnTheDisplayAndReadsBack)
{
	const std::vector<uint8_t> module = QuaselAtf();
	ASSERT_FALSE(module.empty());
	ASSERT_EQ(Request(wire::Op::Initialize), BRT_SUCCESS);
	ASSERT_EQ(Request(wire::Op::Download, 0, 0, module), BRT_SUCCESS);
	ASSERT_EQ(Request(wire::Op::UserCommand, 6), BRT_SUCCESS);       // Init
	ASSERT_EQ(Request(wire::Op::UserCommand, 4, 0x0C), BRT_SUCCESS); // display on
	const std::string text = "Hello";
	ASSERT_EQ(Request(wire::Op::UserCommand, 7, static_cast<uint32_t>(text.size()),
	                  std::span(reinterpret_cast<const uint8_t *>(text.data()), text.size())),
	          BRT_SUCCESS);
	EXPECT_EQ(Row0().substr(0, 6), "Hello ");
	// 0x81 sets the DDRAM address to 1, the second column, so the read that follows must fetch the
	// 'e' of "Hello".
	ASSERT_EQ(Request(wire::Op::UserCommand, 4, 0x81), BRT_SUCCESS);
	ASSERT_EQ(Request(wire::Op::UserCommand, 3), BRT_SUCCESS); // read data
	ASSERT_EQ(Request(wire::Op::Read, 1), BRT_SUCCESS);
	EXPECT_EQ(last_, std::vector<uint8_t>{'e'});
	// The expander's eight pins carry data and control lines together, so the controller has to
	// stay on its 4-bit bus whatever function set the module sends.
	EXPECT_FALSE(chip_->Chip().Snapshot(clock_.Now()).eightBitBus);
	EXPECT_EQ(chip_->Chip().Snapshot(clock_.Now()).ignoredWhileBusy, 0u);
	EXPECT_TRUE(chip_->BacklightAlwaysOn());
}

TEST_P(I2cLocalBoard, AnUnpluggedBackpackFailsTheCommand)
{
	ASSERT_EQ(Request(wire::Op::Download, 0, 0, QuaselAtf()), BRT_SUCCESS);
	ASSERT_EQ(Request(wire::Op::UserCommand, 6), BRT_SUCCESS);
	// Unplugged only after Init has succeeded, so the error can come only from the write of 'x'.
	chip_->Unplug();
	EXPECT_EQ(Request(wire::Op::UserCommand, 5, 'x'), BRT_ERROR_IO);
}

INSTANTIATE_TEST_SUITE_P(Rw, I2cLocalBoard, ::testing::Values(true, false),
                         [](const auto &info) { return std::string(info.param ? "wired" : "tied_low"); });

} // namespace
