// The stand-in library's hot path: once a board is open and set up, its
// user commands and reads allocate no memory in the host's process.
#include "allocation_count.h"
#include "board_fixture.h"

namespace {

TEST_F(BoardTest, UserCommandsAndReadsAllocateNothing)
{
	Connect();
	const char line[] = "12/31 23:59:59      ";
	const auto session = [&] {
		for (int i = 0; i < 20; ++i) {
			uint8_t status = 0;
			ASSERT_EQ(ATF_LCDWriteReg(handle_, LCD_HOME), BRT_SUCCESS);
			ASSERT_EQ(ATF_LCDPuts(handle_, line), BRT_SUCCESS);
			ASSERT_EQ(ATF_LCDWriteData(handle_, 'x'), BRT_SUCCESS);
			ASSERT_EQ(ATF_LCDReadReg(handle_, &status), BRT_SUCCESS);
			ASSERT_EQ(ATF_LCDReadData(handle_, &status), BRT_SUCCESS);
		}
	};
	session(); // the link's buffers reach their size
	const long before = AllocationCount();
	session();
	EXPECT_EQ(AllocationCount() - before, 0);
}

} // namespace
