// Each Quasel function makes exactly the board-library calls it stands for.
#include <functional>

#include "lcd_api.h"
#include "recorder_fixture.h"

namespace {

struct CommandCase {
	const char *name;
	// Takes only the handle; each case binds its own value in a lambda, which lets functions with
	// different parameters share one test body.
	std::function<int32_t(uint32_t)> call;
	uint32_t code;
	uint32_t param1;
};

class UserCommandTest : public RecorderTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(UserCommandTest, SendsOneUserCommandWithoutBlock)
{
	const CommandCase &c = GetParam();
	EXPECT_EQ(c.call(kHandle), 0);

	ASSERT_EQ(calls().size(), 1u);
	const auto &call = calls()[0];
	EXPECT_EQ(call.op, Op::ATFUserCommand);
	EXPECT_EQ(call.handle, kHandle);
	EXPECT_EQ(call.code, c.code);
	EXPECT_EQ(call.param1, c.param1);
	EXPECT_EQ(call.param2, 0u);
	// Null pointer and zero length are checked separately because the recorder stores them
	// separately.
	EXPECT_TRUE(call.dataNull);
	EXPECT_EQ(call.length, 0u);
}

// Values are chosen to expose a wrong conversion. 0x1C0 would shrink to 0xC0 if the port were cut
// to 8 bits, and -1 must arrive as 0xFFFFFFFF. Data 0x80 has its top bit set, so widening it as a
// signed byte would give 0xFFFFFF80 instead of 0x80.
INSTANTIATE_TEST_SUITE_P(
    Quasel, UserCommandTest,
    ::testing::Values(CommandCase{"SetPortKeepsAll32Bits", [](uint32_t h) { return ATF_LCDSetPort(h, 0x1C0); }, 1, 0x1C0},
                      CommandCase{"SetPortNegative", [](uint32_t h) { return ATF_LCDSetPort(h, -1); }, 1, 0xFFFFFFFF},
                      CommandCase{"WriteRegLine2", [](uint32_t h) { return ATF_LCDWriteReg(h, LCD_LINE2); }, 4, 0xC0},
                      CommandCase{"WriteRegTopValue", [](uint32_t h) { return ATF_LCDWriteReg(h, 0xFF); }, 4, 0xFF},
                      CommandCase{"WriteDataZeroWidened", [](uint32_t h) { return ATF_LCDWriteData(h, 0x80); }, 5, 0x80},
                      CommandCase{"Init", [](uint32_t h) { return ATF_LCDInit(h); }, 6, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// No attach comes first, and the single recorded call shows that detach goes to the board library
// regardless.
TEST_F(RecorderTest, DetachSendsSetCommandZeroEvenWithoutAttach)
{
	EXPECT_EQ(ATF_LCDDetach(kHandle), 0);
	ASSERT_EQ(calls().size(), 1u);
	EXPECT_EQ(calls()[0].op, Op::ATFSetCommand);
	EXPECT_EQ(calls()[0].handle, kHandle);
	EXPECT_EQ(calls()[0].code, 0u);
}

struct ReadCase {
	const char *name;
	// The calling convention is part of the pointer type, so QUASEL_CALL has to match the
	// declarations of the functions stored here.
	int32_t(QUASEL_CALL *read)(uint32_t, uint8_t *);
	uint32_t code;
};

class ReadCommandTest : public RecorderTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadCommandTest, FetchesThenReadsOneByteIntoCallersBuffer)
{
	// Differs from the 0 that value starts with, so seeing 0x43 proves the queued byte reached the
	// caller's buffer.
	recorder().QueueReadByte(0x43);
	uint8_t value = 0;
	EXPECT_EQ(GetParam().read(kHandle, &value), 0);
	EXPECT_EQ(value, 0x43);

	// The order matters: the user command makes the board fetch the byte, and only then can
	// BRT_Read collect it. The length of 1 matches the single byte the caller provides room for.
	ASSERT_EQ(calls().size(), 2u);
	EXPECT_EQ(calls()[0].op, Op::ATFUserCommand);
	EXPECT_EQ(calls()[0].code, GetParam().code);
	EXPECT_EQ(calls()[0].param1, 0u);
	EXPECT_EQ(calls()[0].param2, 0u);
	EXPECT_TRUE(calls()[0].dataNull);
	EXPECT_EQ(calls()[1].op, Op::Read);
	EXPECT_EQ(calls()[1].handle, kHandle);
	EXPECT_EQ(calls()[1].length, 1u);
	EXPECT_FALSE(calls()[1].dataNull);
}

INSTANTIATE_TEST_SUITE_P(Quasel, ReadCommandTest,
                         ::testing::Values(ReadCase{"ReadReg", ATF_LCDReadReg, 2}, ReadCase{"ReadData", ATF_LCDReadData, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecorderTest, CallsForDifferentHandlesStayIndependent)
{
	// The results are ignored; what counts is that each handle stays with its own register value,
	// 0x02 for handle 1 and 0x01 for handle 2, in call order.
	ATF_LCDWriteReg(1, LCD_HOME);
	ATF_LCDWriteReg(2, LCD_CLEAR);
	ASSERT_EQ(calls().size(), 2u);
	EXPECT_EQ(calls()[0].handle, 1u);
	EXPECT_EQ(calls()[0].param1, 0x02u);
	EXPECT_EQ(calls()[1].handle, 2u);
	EXPECT_EQ(calls()[1].param1, 0x01u);
}

} // namespace
