// The backpack driver against a PCF8574 double with the controller model
// behind it: the start-up, the nibbles and E pulses of every byte, real
// reads of the busy flag, both pin maps, and RW tied low.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backpack_port.h"
#include "brantor.h"
#include "module/module_source.h"
#include "module_runtime.h"
#include "pcf8574_double.h"

namespace {

using hd44780::Register;
using i2c_testing::Cycle;
using namespace std::chrono_literals;

atf::ModuleImage QuaselModule()
{
	std::ifstream in(QUASEL_MODULE_SOURCE);
	const std::string text(std::istreambuf_iterator<char>(in), {});
	atf::ModuleImage image;
	std::string error;
	EXPECT_TRUE(atf::ParseModuleSource(text, image, error)) << error;
	return image;
}

struct Wiring {
	const char *name;
	i2c::PinMap map;
	bool rw;
};

void PrintTo(const Wiring &w, std::ostream *os) { *os << w.name; }

const Wiring kWirings[] = {
    {"backpack_rw", i2c::kBackpackWiring, true},
    {"backpack_rw_tied_low", i2c::kBackpackWiring, false},
    {"lcdproc_rw", i2c::kLcdprocWiring, true},
    {"lcdproc_rw_tied_low", i2c::kLcdprocWiring, false},
};

// A backpack on the double, started up.
struct Backpack {
	explicit Backpack(const Wiring &w)
	    : chip(clock, w.map), port(chip, clock, {w.map, w.rw}), runtime(QuaselModule(), port, clock)
	{
	}
	std::string Row(uint8_t row)
	{
		const hd44780::View view = chip.Chip().Snapshot(clock.Now());
		std::string text;
		for (uint8_t column = 0; column < view.geometry.columns; ++column) {
			const auto code = hd44780::VisibleCode(view, row, column);
			text += code ? static_cast<char>(*code) : '~';
		}
		return text;
	}
	int32_t Command(atf::UserCode code, uint32_t param = 0, std::span<const uint8_t> data = {})
	{
		return runtime.UserCommand(static_cast<uint32_t>(code), param, 0, data);
	}

	i2c_testing::ManualClock clock;
	i2c_testing::Pcf8574Double chip;
	i2c::BackpackPort port;
	atf::ModuleRuntime runtime;
};

class BackpackTest : public ::testing::TestWithParam<Wiring> {};

TEST_P(BackpackTest, StartUpIsThreeNibbles3ThenNibble2WithTheirWaits)
{
	Backpack b(GetParam());
	const hd44780::Instant start = b.clock.Now();
	ASSERT_EQ(b.port.StartUp(), BRT_SUCCESS);
	EXPECT_EQ(b.chip.Cycles(), (std::vector<Cycle>{{false, false, 3}, {false, false, 3}, {false, false, 3}, {false, false, 2}}));
	EXPECT_GE(b.clock.Now() - start, 15ms + 4100us + 100us + 100us);
	const hd44780::View view = b.chip.Chip().Snapshot(b.clock.Now());
	EXPECT_FALSE(view.eightBitBus);
	EXPECT_FALSE(b.chip.Chip().HalfByteTaken());
}

TEST_P(BackpackTest, EveryByteIsTwoNibblesHighFirstWithOneEPulseEach)
{
	Backpack b(GetParam());
	ASSERT_EQ(b.port.StartUp(), BRT_SUCCESS);
	const std::size_t before = b.chip.Cycles().size();
	const uint32_t transactions = b.chip.Transactions();
	b.port.Write(Register::Data, 0x4A, b.clock.Now());
	const std::vector<Cycle> cycles(b.chip.Cycles().begin() + static_cast<std::ptrdiff_t>(before), b.chip.Cycles().end());
	EXPECT_EQ(cycles, (std::vector<Cycle>{{true, false, 0x4}, {true, false, 0xA}}));
	EXPECT_EQ(b.chip.Transactions() - transactions, 1u);
}

// Quasel's Init, display on, a text and reads through the module's runtime.
TEST_P(BackpackTest, ModuleRunsOnTheDisplayAndReadsBack)
{
	const Wiring &w = GetParam();
	Backpack b(w);
	ASSERT_EQ(b.port.StartUp(), BRT_SUCCESS);
	ASSERT_EQ(b.Command(atf::UserCode::Init), BRT_SUCCESS);
	ASSERT_EQ(b.Command(atf::UserCode::WriteInstruction, 0x0C), BRT_SUCCESS);
	const std::string text = "Hi there";
	ASSERT_EQ(b.Command(atf::UserCode::Puts, static_cast<uint32_t>(text.size()),
	                    std::span(reinterpret_cast<const uint8_t *>(text.data()), text.size())),
	          BRT_SUCCESS);
	ASSERT_EQ(b.Command(atf::UserCode::WriteInstruction, 0xC0), BRT_SUCCESS);
	ASSERT_EQ(b.Command(atf::UserCode::WriteData, 'x'), BRT_SUCCESS);
	EXPECT_EQ(b.Row(0).substr(0, 9), "Hi there ");
	EXPECT_EQ(b.Row(1).substr(0, 2), "x ");

	ASSERT_EQ(b.Command(atf::UserCode::ReadStatus), BRT_SUCCESS);
	EXPECT_EQ(b.runtime.TakeFetched(), 0x41); // BF 0, AC 0x41
	ASSERT_EQ(b.Command(atf::UserCode::WriteInstruction, 0x81), BRT_SUCCESS);
	ASSERT_EQ(b.Command(atf::UserCode::ReadData), BRT_SUCCESS);
	EXPECT_EQ(b.runtime.TakeFetched(), 'i');
	ASSERT_EQ(b.Command(atf::UserCode::ReadData), BRT_SUCCESS);
	EXPECT_EQ(b.runtime.TakeFetched(), ' ');
	// The next write lands after the two bytes read, on the display as in the model.
	ASSERT_EQ(b.Command(atf::UserCode::WriteData, '!'), BRT_SUCCESS);
	EXPECT_EQ(b.Row(0).substr(0, 9), "Hi !here ");
	if (!w.rw) {
		EXPECT_EQ(b.port.Model().Snapshot(b.clock.Now()).ddram, b.chip.Chip().Snapshot(b.clock.Now()).ddram);
	}

	EXPECT_TRUE(b.chip.BacklightAlwaysOn());
	EXPECT_EQ(b.chip.Chip().Snapshot(b.clock.Now()).ignoredWhileBusy, 0u);
	EXPECT_FALSE(b.chip.Chip().HalfByteTaken());
}

TEST_P(BackpackTest, AnUnpluggedBackpackFailsTheCommand)
{
	Backpack b(GetParam());
	ASSERT_EQ(b.port.StartUp(), BRT_SUCCESS);
	ASSERT_EQ(b.Command(atf::UserCode::Init), BRT_SUCCESS);
	b.chip.Unplug();
	EXPECT_EQ(b.Command(atf::UserCode::WriteData, 'x'), BRT_ERROR_IO);
}

INSTANTIATE_TEST_SUITE_P(Wirings, BackpackTest, ::testing::ValuesIn(kWirings),
                         [](const auto &info) { return std::string(info.param.name); });

// With RW wired the busy flag is read from the display at its pins: right
// after a clear BF is 1, and the runtime polls until it reads 0.
TEST(BackpackBusyFlag, IsReadFromTheDisplayWhileItIsBusy)
{
	Backpack b(kWirings[0]);
	ASSERT_EQ(b.port.StartUp(), BRT_SUCCESS);
	ASSERT_EQ(b.Command(atf::UserCode::Init), BRT_SUCCESS);
	ASSERT_EQ(b.Command(atf::UserCode::WriteInstruction, 0x0C), BRT_SUCCESS);
	b.port.Write(Register::Instruction, 0x01, b.clock.Now());
	const std::size_t before = b.chip.Cycles().size();
	EXPECT_EQ(b.port.Read(Register::Instruction, b.clock.Now()) & 0x80, 0x80);
	const std::vector<Cycle> cycles(b.chip.Cycles().begin() + static_cast<std::ptrdiff_t>(before), b.chip.Cycles().end());
	EXPECT_EQ(cycles.size(), 2u);
	for (const Cycle &cycle : cycles)
		EXPECT_TRUE(cycle.rw && !cycle.rs);
	ASSERT_EQ(b.Command(atf::UserCode::WriteData, 'A'), BRT_SUCCESS);
	EXPECT_EQ(b.Row(0).substr(0, 1), "A");
	EXPECT_EQ(b.chip.Chip().Snapshot(b.clock.Now()).ignoredWhileBusy, 0u);
}

// With RW tied low nothing is read from the display: the model answers, and
// the waits are its table's.
TEST(BackpackRwTiedLow, NeverReadsTheBus)
{
	Backpack b(kWirings[1]);
	ASSERT_EQ(b.port.StartUp(), BRT_SUCCESS);
	ASSERT_EQ(b.Command(atf::UserCode::Init), BRT_SUCCESS);
	ASSERT_EQ(b.Command(atf::UserCode::WriteData, 'A'), BRT_SUCCESS);
	ASSERT_EQ(b.Command(atf::UserCode::ReadStatus), BRT_SUCCESS);
	for (const Cycle &cycle : b.chip.Cycles())
		EXPECT_FALSE(cycle.rw);
	EXPECT_EQ(b.runtime.TakeFetched().value_or(0xFF) & 0x7F, 0x01);
}

TEST(PinMaps, ByName)
{
	EXPECT_EQ(i2c::WiringNamed("backpack")->e, 0x04);
	EXPECT_EQ(i2c::WiringNamed("lcdproc")->e, 0x40);
	EXPECT_TRUE(i2c::WiringNamed("lcdproc")->backlightActiveLow);
	EXPECT_FALSE(i2c::WiringNamed("pcf"));
	EXPECT_EQ(i2c::kLcdprocWiring.DataBits(0xA), 0x0A);
	EXPECT_EQ(i2c::kBackpackWiring.DataBits(0xA), 0xA0);
	EXPECT_EQ(i2c::kBackpackWiring.NibbleOf(0xA5), 0xA);
}

} // namespace
