// Board-library failures come back bit for bit and stop the call there;
// null pointers are refused before any board call.
#include <functional>

#include "brantor.h"
#include "lcd_api.h"
#include "recorder_fixture.h"

namespace {

// Board codes stand beside -1, both ends of the int32 range and a positive 1, so a function that
// tested only for negative results, or mapped failures to one code, would be caught. The cast
// turns 0x80000000 into the smallest int32.
const int32_t kFailures[] = {BRT_ERROR_TIMEOUT, BRT_ERROR_NO_DEVICE, -1, static_cast<int32_t>(0x80000000), 0x7FFFFFFF, 1};

// failingOp is the board operation that is made to fail while call runs. A read needs more than
// one operation, so the case has to say which step fails.
struct FunctionCase {
	const char *name;
	brantor_double::Op failingOp;
	std::function<int32_t(uint32_t)> call;
};

class PassThroughTest : public RecorderTest, public ::testing::WithParamInterface<std::tuple<FunctionCase, int32_t>> {};

TEST_P(PassThroughTest, ResultOfTheFailingOperationIsReturnedUnchanged)
{
	const auto &[function, failure] = GetParam();
	recorder().SetResult(function.failingOp, failure);
	EXPECT_EQ(function.call(kHandle), failure);
}

// ReadReg fails at its command and ReadData at the read that follows it, so between them both
// steps of a fetch are covered.
const FunctionCase kFunctions[] = {
    {"SetPort", brantor_double::Op::ATFUserCommand, [](uint32_t h) { return ATF_LCDSetPort(h, 1); }},
    {"WriteReg", brantor_double::Op::ATFUserCommand, [](uint32_t h) { return ATF_LCDWriteReg(h, 1); }},
    {"WriteData", brantor_double::Op::ATFUserCommand, [](uint32_t h) { return ATF_LCDWriteData(h, 1); }},
    {"Init", brantor_double::Op::ATFUserCommand, [](uint32_t h) { return ATF_LCDInit(h); }},
    {"Puts", brantor_double::Op::ATFUserCommand, [](uint32_t h) { return ATF_LCDPuts(h, "x"); }},
    {"Detach", brantor_double::Op::ATFSetCommand, [](uint32_t h) { return ATF_LCDDetach(h); }},
    {"ReadRegCommand", brantor_double::Op::ATFUserCommand,
     [](uint32_t h) {
	     uint8_t b;
	     return ATF_LCDReadReg(h, &b);
     }},
    {"ReadDataRead", brantor_double::Op::Read,
     [](uint32_t h) {
	     uint8_t b;
	     return ATF_LCDReadData(h, &b);
     }},
};

// Eight functions times six failures give 48 tests. A function's name repeats for each failure, so
// the index is added to keep the test names unique.
INSTANTIATE_TEST_SUITE_P(Quasel, PassThroughTest,
                         ::testing::Combine(::testing::ValuesIn(kFunctions), ::testing::ValuesIn(kFailures)),
                         [](const auto &info) {
	                         return std::string(std::get<0>(info.param).name) + "_" + std::to_string(info.index);
                         });

using ReadFunction = int32_t(QUASEL_CALL *)(uint32_t, uint8_t *);
class ReadFailureTest : public RecorderTest, public ::testing::WithParamInterface<ReadFunction> {};

TEST_P(ReadFailureTest, FailedFetchSkipsReadAndLeavesByte)
{
	recorder().SetResult(Op::ATFUserCommand, BRT_ERROR_NO_MODULE);
	// 0x5A is a marker: if it is still there after the failed command, the caller's byte was not
	// written.
	uint8_t value = 0x5A;
	EXPECT_EQ(GetParam()(kHandle, &value), BRT_ERROR_NO_MODULE);
	EXPECT_EQ(value, 0x5A);
	EXPECT_EQ(recorder().CallsOf(Op::Read).size(), 0u);
}

TEST_P(ReadFailureTest, SuccessfulFetchReturnsReadResultWhateverCount)
{
	// The reported count plays no part in the result: 0, 1 and 7 must all return 0 and deliver the
	// queued byte.
	for (uint32_t count : {0u, 1u, 7u}) {
		recorder().Reset();
		recorder().SetReportedCount(count);
		recorder().QueueReadByte(0x11);
		uint8_t value = 0;
		EXPECT_EQ(GetParam()(kHandle, &value), 0) << "count " << count;
		EXPECT_EQ(value, 0x11);
	}
	recorder().Reset();
	// Here the command succeeds and only the read fails, so the read's own code must come back.
	recorder().SetResult(Op::Read, BRT_ERROR_NOTHING_TO_READ);
	uint8_t value = 0;
	EXPECT_EQ(GetParam()(kHandle, &value), BRT_ERROR_NOTHING_TO_READ);
}

TEST_P(ReadFailureTest, NullByteIsRefusedWithoutBoardCall)
{
	EXPECT_EQ(GetParam()(kHandle, nullptr), ATF_LCD_ERR_PARAM);
	EXPECT_TRUE(calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Quasel, ReadFailureTest, ::testing::Values(ATF_LCDReadReg, ATF_LCDReadData),
                         [](const auto &info) { return info.index == 0 ? "ReadReg" : "ReadData"; });

TEST_F(RecorderTest, NullStringIsRefusedWithoutBoardCall)
{
	EXPECT_EQ(ATF_LCDPuts(kHandle, nullptr), ATF_LCD_ERR_PARAM);
	EXPECT_TRUE(calls().empty());
}

TEST(QuaselCodes, OwnCodesHaveTheirDocumentedValuesAndNames)
{
	EXPECT_EQ(static_cast<uint32_t>(ATF_LCD_ERR_NOFILE), 0xFFFF0002u);
	// As int32, 0xFFFF0002 is 0xFFFF0002 - 0x100000000 = -65534, the same value as in the check
	// above.
	EXPECT_EQ(ATF_LCD_ERR_NOFILE, -65534);
	EXPECT_EQ(static_cast<uint32_t>(ATF_LCD_ERR_PARAM), 0xFFFF0003u);
	EXPECT_STREQ(ATF_LCDErrorName(ATF_LCD_ERR_NOFILE), "ATF_LCD_ERR_NOFILE");
	EXPECT_STREQ(ATF_LCDErrorName(ATF_LCD_ERR_PARAM), "ATF_LCD_ERR_PARAM");
	// A board code gets a null pointer instead of a name, so callers must test the result before
	// printing it.
	EXPECT_EQ(ATF_LCDErrorName(BRT_ERROR_TIMEOUT), nullptr);
	EXPECT_NE(ATF_LCDStrError(ATF_LCD_ERR_NOFILE), nullptr);
}

} // namespace
