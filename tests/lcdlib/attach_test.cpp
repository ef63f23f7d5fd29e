// ATF_LCDAttach through the library: the found path goes to the download;
// nothing found means ATF_LCD_ERR_NOFILE and no board call at all.
#include <cstdlib>
#include <unistd.h>

#include "brantor.h"
#include "lcd_api.h"
#include "recorder_fixture.h"
#include "temp_dir.h"

namespace {

class AttachTest : public RecorderTest {
protected:
	board_testing::TempDir tmp;
	// Must follow tmp: members are initialised in declaration order, and both folders are made
	// through it.
	std::string current = tmp.MakeDir("current");
	std::string onPath = tmp.MakeDir("onpath");

	void SetUp() override
	{
		RecorderTest::SetUp();
		ASSERT_EQ(chdir(current.c_str()), 0);
		// PATH is replaced, not extended, so a Quasel.atf installed on the machine cannot be found
		// by accident.
		setenv("PATH", onPath.c_str(), 1);
	}
	// Runs before the fixture's members are destroyed, so the process has left the temporary
	// folder by the time tmp goes.
	void TearDown() override { ASSERT_EQ(chdir("/"), 0); }
};

TEST_F(AttachTest, NotFoundGivesNoFileAndNoBoardCall)
{
	EXPECT_EQ(ATF_LCDAttach(kHandle), ATF_LCD_ERR_NOFILE);
	// Pins the exact bit pattern callers see: as a signed 32-bit value it is -65534.
	EXPECT_EQ(static_cast<uint32_t>(ATF_LCDAttach(kHandle)), 0xFFFF0002u);
	EXPECT_TRUE(calls().empty());
}

TEST_F(AttachTest, FoundFileIsDownloadedByFullPathWithFlagsZero)
{
	const std::string module = tmp.MakeFile("onpath/Quasel.atf");
	EXPECT_EQ(ATF_LCDAttach(kHandle), 0);
	ASSERT_EQ(calls().size(), 1u);
	EXPECT_EQ(calls()[0].op, Op::ATFDownload);
	EXPECT_EQ(calls()[0].handle, kHandle);
	EXPECT_EQ(calls()[0].path, module);
	EXPECT_EQ(calls()[0].code, 0u);
}

TEST_F(AttachTest, CurrentDirectoryBeatsPathAndDownloadResultPassesThrough)
{
	// Present in both places, so the recorded path shows which one won.
	tmp.MakeFile("onpath/Quasel.atf");
	const std::string module = tmp.MakeFile("current/Quasel.atf");
	recorder().SetResult(Op::ATFDownload, BRT_ERROR_MODULE_REFUSED);
	EXPECT_EQ(ATF_LCDAttach(kHandle), BRT_ERROR_MODULE_REFUSED);
	ASSERT_EQ(calls().size(), 1u);
	EXPECT_EQ(calls()[0].path, module);
}

} // namespace
