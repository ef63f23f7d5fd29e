// The module's commands on the board's own time, with a simulated clock:
// what each command does to the controller, when its reply says it is due,
// what a look at the board shows before then, what a status read right
// after the command returns, and how a host's hand-over instant counts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board.h"
#include "brantor.h"
#include "module/module_format.h"

namespace {

using namespace std::chrono_literals;
using atf::UserCode;

class SimulatedClock final : public atf::BusClock {
public:
	hd44780::Instant Now() override { return now_; }
	void SleepUntil(hd44780::Instant when) override
	{
		++waits_;
		if (onWait_)
			onWait_(when);
		now_ = std::max(now_, when);
	}

	void Advance(hd44780::Duration by) { now_ += by; }
	void AdvanceTo(hd44780::Instant when) { now_ = std::max(now_, when); }
	int Waits() const { return waits_; }
	// Called at the start of each wait, with the clock still at its instant.
	void OnWait(std::function<void(hd44780::Instant)> hook) { onWait_ = std::move(hook); }

private:
	hd44780::Instant now_{1s};
	int waits_ = 0;
	std::function<void(hd44780::Instant)> onWait_;
};

// Quasel.atf's initialisation: three paced function sets, then by BF.
atf::ModuleImage QuaselImage()
{
	using atf::InitStepKind;
	return {"Quasel",
	        0,
	        {{InitStepKind::Delay, 15200},
	         {InitStepKind::Write, 0x30},
	         {InitStepKind::Delay, 4200},
	         {InitStepKind::Write, 0x30},
	         {InitStepKind::Delay, 110},
	         {InitStepKind::Write, 0x30},
	         {InitStepKind::Command, 0x38},
	         {InitStepKind::Command, 0x08},
	         {InitStepKind::Command, 0x01},
	         {InitStepKind::Command, 0x06}}};
}
// From the start of user command 6 to its last instruction (0x06): the
// paced writes, three instructions of 37 us, then the clear.
constexpr hd44780::Duration kInitUntilLastWrite = 15200us + 4200us + 110us + 3 * 37us + 1520us;

struct Command {
	Command(UserCode c, uint32_t p = 0, std::string d = {}) : code(c), param(p), data(std::move(d)) {}
	UserCode code;
	uint32_t param;
	std::string data;
};
Command Instruction(uint8_t byte) { return {UserCode::WriteInstruction, byte}; }
Command Data(uint8_t byte) { return {UserCode::WriteData, byte}; }
Command Puts(std::string text) { return {UserCode::Puts, static_cast<uint32_t>(text.size()), std::move(text)}; }
const Command kInit{UserCode::Init};

// An initialised, switched-on display, idle, with the module running.
class ModuleTiming : public ::testing::Test {
protected:
	ModuleTiming() : board_(0, {20, 2}, clock_)
	{
		EXPECT_EQ(board_.Handle({wire::Op::Download, 0, 0, 0, atf::Encode(QuaselImage())}).result, BRT_SUCCESS);
		EXPECT_EQ(Run(kInit), BRT_SUCCESS);
		EXPECT_EQ(Run(Instruction(0x0C)), BRT_SUCCESS);
		clock_.Advance(10ms);
	}

	// The board's reply to the command, handed over at `sentAt` (now when 0).
	wire::Reply Send(const Command &command, uint64_t sentAt = 0)
	{
		const std::vector<uint8_t> data(command.data.begin(), command.data.end());
		return board_.Handle({wire::Op::UserCommand,
		                      static_cast<uint32_t>(command.code),
		                      command.param,
		                      0,
		                      data,
		                      {sentAt ? sentAt : Ns(clock_.Now())}});
	}
	// The command as the stand-in makes it: stamped now, and done once the
	// instant its reply names has come.
	int32_t Run(const Command &command)
	{
		const wire::Reply reply = Send(command);
		clock_.AdvanceTo(hd44780::Instant(reply.timing.dueAt));
		return reply.result;
	}
	static uint64_t Ns(hd44780::Instant instant) { return static_cast<uint64_t>(instant.count()); }

	// User command 2 and the read of its byte, as ATF_LCDReadReg makes them.
	uint8_t ReadStatus()
	{
		EXPECT_EQ(Run({UserCode::ReadStatus}), BRT_SUCCESS);
		const wire::Reply reply = board_.Handle({wire::Op::Read, 1, 0, 0, {}});
		EXPECT_EQ(reply.result, BRT_SUCCESS);
		return reply.data.empty() ? 0xEE : reply.data[0];
	}

	std::string Row(uint8_t row) const
	{
		const hd44780::View view = board_.Display();
		std::string text;
		for (uint8_t column = 0; column < view.geometry.columns; ++column)
			text += static_cast<char>(
			    view.ddram[hd44780::CellOfDdramAddress(view.twoLines, hd44780::VisibleAddress(view, row, column))]);
		return text;
	}

	SimulatedClock clock_;
	vboard::Board board_;
};

struct TimingCase {
	const char *name;
	std::vector<Command> commands;
	// From the first command's start to the last one's reply.
	hd44780::Duration replyAfter;
	std::string row0, row1;
	uint8_t addressCounter;
	// How long the controller is still busy with the last access after the reply.
	hd44780::Duration busyAfter;
};

void PrintTo(const TimingCase &c, std::ostream *os) { *os << c.name; }

const std::string k20 = "12/31 23:59:59      ";
const std::string kBlank(20, ' ');

const TimingCase kTimingCases[] = {
    {"data_on_an_idle_controller_at_once", {Data('A')}, 0us, "A" + kBlank.substr(1), kBlank, 1, 41us},
    {"data_after_data_when_the_first_is_done", {Data('A'), Data('B')}, 41us, "AB" + kBlank.substr(2), kBlank, 2, 41us},
    {"home_then_a_clock_line", {Instruction(0x02), Puts(k20)}, 1520us + 19 * 41us, k20, kBlank, 20, 41us},
    {"line_two_then_three_characters",
     {Instruction(0xC0), Puts("ABC")},
     37us + 2 * 41us,
     kBlank,
     "ABC" + kBlank.substr(3),
     0x43,
     41us},
    {"clear_then_one_character", {Instruction(0x01), Puts("Z")}, 1520us, "Z" + kBlank.substr(1), kBlank, 1, 41us},
    {"empty_puts_waits_for_nothing", {Instruction(0x02), Puts("")}, 0us, kBlank, kBlank, 0, 1520us},
    {"instruction_alone", {Instruction(0x14)}, 0us, kBlank, kBlank, 1, 37us},
    {"init_until_its_last_instruction", {Data('Q'), kInit}, kInitUntilLastWrite, kBlank, kBlank, 0, 37us},
};

class ModuleTimingCase : public ModuleTiming, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ModuleTimingCase, ReplySaysWhenTheLastAccessIsDueAndTheBoardNeverWaits)
{
	const TimingCase &c = GetParam();
	const hd44780::Instant start = clock_.Now();
	const int waitsBefore = clock_.Waits();
	for (const Command &command : c.commands)
		ASSERT_EQ(Run(command), BRT_SUCCESS);
	EXPECT_EQ(clock_.Now() - start, c.replyAfter);
	EXPECT_EQ(clock_.Waits() - waitsBefore, 0);
	EXPECT_EQ(Row(0), c.row0);
	EXPECT_EQ(Row(1), c.row1);

	// Right after the reply the controller is still busy with the last
	// access, as the chip would be; the module's status read polls BF first,
	// so it comes back once that is done, with BF=0 and the address counter.
	const hd44780::View after = board_.Display();
	EXPECT_TRUE(after.busy);
	EXPECT_EQ(after.addressCounter, c.addressCounter);
	EXPECT_EQ(after.ignoredWhileBusy, 0u);
	const hd44780::Instant replied = clock_.Now();
	EXPECT_EQ(ReadStatus(), c.addressCounter);
	EXPECT_EQ(clock_.Now() - replied, c.busyAfter);
	EXPECT_FALSE(board_.Display().busy);
}

INSTANTIATE_TEST_SUITE_P(Commands, ModuleTimingCase, ::testing::ValuesIn(kTimingCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ModuleTiming, LookDuringALongCommandShowsItsEnd)
{
	ASSERT_EQ(Run(Instruction(0x02)), BRT_SUCCESS);
	const hd44780::Instant start = clock_.Now();
	const wire::Reply reply = Send(Puts(k20));
	ASSERT_EQ(reply.result, BRT_SUCCESS);
	EXPECT_EQ(hd44780::Instant(reply.timing.dueAt) - start, 1520us + 19 * 41us);
	// Halfway through, every character is in DDRAM already and the
	// controller is busy.
	clock_.Advance(800us);
	const hd44780::View seen = board_.Display();
	EXPECT_EQ(std::string(seen.ddram.begin(), seen.ddram.begin() + 20), k20);
	EXPECT_EQ(seen.addressCounter, 20);
	EXPECT_TRUE(seen.busy);
}

TEST_F(ModuleTiming, CommandRunsFromTheInstantTheHostHandedItOver)
{
	ASSERT_EQ(Run(Instruction(0x02)), BRT_SUCCESS);
	clock_.Advance(5ms);
	const hd44780::Instant now = clock_.Now();
	// The longest Puts: its last character is due 255 characters after its start.
	const Command longest = Puts(std::string(atf::kMaxPutsLength, 'x'));
	const hd44780::Duration length = 255 * 41us;
	const struct {
		const char *name;
		hd44780::Instant sentAt;
		hd44780::Instant due;
	} cases[] = {
	    {"30 us before the board took it", now - 30us, now - 30us + length},
	    {"in the future: now", now + 1s, now + length},
	    {"long ago: as long ago as believed", now - 1s, now - atf::kHandOverCredit + length},
	};
	for (const auto &c : cases) {
		clock_.Advance(2 * atf::kHandOverCredit); // idle for longer than is believed
		const hd44780::Duration shift = clock_.Now() - now;
		const wire::Reply reply = Send(longest, Ns(c.sentAt + shift));
		EXPECT_EQ(reply.result, BRT_SUCCESS) << c.name;
		EXPECT_EQ(hd44780::Instant(reply.timing.dueAt), c.due + shift) << c.name;
		clock_.AdvanceTo(hd44780::Instant(reply.timing.dueAt));
	}
	// A command over by the time it was taken is due at once.
	clock_.Advance(1ms);
	EXPECT_EQ(Send(Data('y'), Ns(clock_.Now() - 100us)).timing.dueAt, 0u);
}

TEST_F(ModuleTiming, HostThatAsksBeforeItsCommandIsDoneWaitsOnTheBoard)
{
	ASSERT_EQ(Run(Instruction(0x02)), BRT_SUCCESS);
	const hd44780::Instant start = clock_.Now();
	const wire::Reply first = Send(Puts("AB"));
	const wire::Reply second = Send(Puts("CD"));
	EXPECT_EQ(clock_.Waits(), 1);
	EXPECT_EQ(hd44780::Instant(first.timing.dueAt) - start, 1520us + 41us);
	EXPECT_EQ(hd44780::Instant(second.timing.dueAt) - start, 1520us + 3 * 41us);
	EXPECT_EQ(Row(0), "ABCD" + kBlank.substr(4));
}

TEST_F(ModuleTiming, PortWithoutDisplayAnswersAfterThePollLimit)
{
	ASSERT_EQ(Run({UserCode::SetPort, 5}), BRT_SUCCESS);
	const hd44780::Instant start = clock_.Now();
	EXPECT_EQ(Run(Puts("AB")), BRT_ERROR_NO_DISPLAY);
	EXPECT_EQ(clock_.Now() - start, atf::kBusyWaitLimit);
	EXPECT_EQ(Row(0), kBlank);
}

TEST_F(ModuleTiming, LateHostFindsTheControllerIdle)
{
	ASSERT_EQ(Run(Instruction(0x01)), BRT_SUCCESS);
	clock_.Advance(5ms);
	const hd44780::Instant start = clock_.Now();
	ASSERT_EQ(Run(Puts("AB")), BRT_SUCCESS);
	EXPECT_EQ(clock_.Now() - start, 41us);
	EXPECT_EQ(Row(0), "AB" + kBlank.substr(2));
}

} // namespace
