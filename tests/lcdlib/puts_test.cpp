// ATF_LCDPuts sends at most the first 256 bytes of the caller's string, unchanged.
#include <string>

#include "lcd_api.h"
#include "recorder_fixture.h"

namespace {

class PutsLengthTest : public RecorderTest, public ::testing::WithParamInterface<std::size_t> {};

// The letters repeat every 26 places, so lost or moved bytes show up in the comparison. For length
// 257 the last byte sent is at index 255, and 255 % 26 = 21 gives 'V'; the 'W' after it is
// dropped.
std::string Pattern(std::size_t length)
{
	std::string text(length, '\0');
	for (std::size_t i = 0; i < length; ++i)
		text[i] = static_cast<char>('A' + i % 26);
	return text;
}

TEST_P(PutsLengthTest, LengthIsParameterAndBlockAndCutAt256)
{
	const std::size_t length = GetParam();
	const std::string text = Pattern(length);
	const std::size_t sent = std::min<std::size_t>(length, 256);

	EXPECT_EQ(ATF_LCDPuts(kHandle, text.c_str()), 0);

	ASSERT_EQ(calls().size(), 1u);
	const auto &call = calls()[0];
	EXPECT_EQ(call.op, Op::ATFUserCommand);
	EXPECT_EQ(call.code, 7u);
	EXPECT_EQ(call.param1, sent);
	EXPECT_EQ(call.param2, 0u);
	EXPECT_EQ(call.length, sent);
	EXPECT_FALSE(call.dataNull) << "even an empty string is sent with a block pointer";
	EXPECT_EQ(std::string(call.data.begin(), call.data.end()), text.substr(0, sent));
}

// The lengths lie on both sides of the limit: 256 goes out whole, 257 loses one byte.
INSTANTIATE_TEST_SUITE_P(Quasel, PutsLengthTest, ::testing::Values(0, 1, 20, 255, 256, 257, 300, 10000));

TEST_F(RecorderTest, PutsPassesEveryNonZeroByteValueUnchanged)
{
	std::string all;
	// Zero is left out because it would end the C string. The 255 bytes stay under the limit, so
	// nothing is cut.
	for (int byte = 0x01; byte <= 0xFF; ++byte)
		all.push_back(static_cast<char>(byte));
	ATF_LCDPuts(kHandle, all.c_str());

	ASSERT_EQ(calls().size(), 1u);
	EXPECT_EQ(calls()[0].length, 255u);
	EXPECT_EQ(std::string(calls()[0].data.begin(), calls()[0].data.end()), all);
}

TEST_F(RecorderTest, PutsStopsAtTheFirstZeroByte)
{
	// The array goes on after the zero byte, but only "AB" may be sent.
	const char text[] = "AB\0CD";
	ATF_LCDPuts(kHandle, text);
	ASSERT_EQ(calls().size(), 1u);
	EXPECT_EQ(calls()[0].length, 2u);
}

} // namespace
