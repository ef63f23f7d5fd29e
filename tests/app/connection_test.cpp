// The board connection: what the dialog does with the board while it
// initialises, in each of its states, and when it ends.
#include "dialog_fixture.h"
#include "brantor.h"
#include "orbelin_app.h"

namespace {

using brantor_double::Op;

TEST_F(DialogTest, ConnectedOpensInitialisesAttachesAndStartsTheClock)
{
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &d) {
		EXPECT_EQ(dlg.m_hDevice, kHandle);
		const std::vector<Op> expected{Op::Open,           Op::Initialize,     Op::ATFDownload,
		                               Op::ATFUserCommand, Op::ATFUserCommand, Op::ATFUserCommand};
		// Has to be an ASSERT, since the lines below index calls() up to 5. The three user
		// commands are ATF_LCDCMD_INIT, then two ATF_LCDCMD_WRITEREG with the instruction bytes
		// 0x01 and 0x0C.
		ASSERT_EQ(recorder().Ops(), expected);
		EXPECT_EQ(calls()[0].handle, 0u) << "board 0 is opened";
		EXPECT_EQ(calls()[1].handle, kHandle);
		// Compares the files rather than the path strings, which may differ for one file, for
		// example through a symbolic link.
		EXPECT_TRUE(std::filesystem::equivalent(calls()[2].path, std::filesystem::path(moduleDir) / "Quasel.atf"))
		    << calls()[2].path;
		EXPECT_EQ(calls()[2].code, 0u);
		EXPECT_TRUE(IsUserCommand(calls()[3], 6, 0));
		EXPECT_TRUE(IsUserCommand(calls()[4], 4, 0x01));
		EXPECT_TRUE(IsUserCommand(calls()[5], 4, 0x0C));

		const auto timers = d.Timers();
		ASSERT_EQ(timers.size(), 1u);
		EXPECT_EQ(timers[0].id, static_cast<UINT_PTR>(IDT_CLOCK));
		EXPECT_EQ(timers[0].interval, 1000u);
		EXPECT_EQ(d.FocusId(), IDOK);
		EXPECT_TRUE(session.MessageBoxes().empty());
	});
}

TEST_F(DialogTest, ClosingStopsTheTimerThenDetachesThenClosesOnce)
{
	COrbelinDlg dlg;
	bool timerRanAtDetach = true;
	// Samples the timers at the moment of the detach call, since a look after Run could not show
	// the order. The flag starts true so that a missing detach fails.
	recorder().SetObserver([&](const brantor_double::Call &call) {
		if (call.op == Op::ATFSetCommand)
			timerRanAtDetach = !afxtest::Driver(dlg).Timers().empty();
	});
	std::size_t before = 0;
	const INT_PTR result = Run(dlg, [&](afxtest::Driver &d) {
		before = calls().size();
		d.Key(VK_ESCAPE);
	});
	EXPECT_EQ(result, IDCANCEL);
	const auto closing = CallsSince(before);
	ASSERT_EQ(closing.size(), 2u);
	EXPECT_EQ(closing[0].op, Op::ATFSetCommand);
	EXPECT_EQ(closing[0].code, 0u);
	EXPECT_EQ(closing[1].op, Op::Close);
	EXPECT_EQ(closing[1].handle, kHandle);
	EXPECT_FALSE(timerRanAtDetach);
}

TEST_F(DialogTest, NoBoardShowsMessageBeforeTheWindowAndMakesNoFurtherCall)
{
	// Handle 0 stands for a failed open. The dialog still runs, but neither the click nor the end
	// of the dialog may add a call, so there is no Close either, and the click must not overwrite
	// "keep" with the edit box's text.
	recorder().SetOpenHandle(0);
	COrbelinDlg dlg;
	bool windowShownAtMessage = true;
	session.OnMessageBox([&](const afxtest::MessageBoxRecord &) { windowShownAtMessage = dlg.IsWindowVisible(); });
	dlg.m_strText = "keep";
	Run(dlg, [&](afxtest::Driver &d) {
		EXPECT_TRUE(d.Timers().empty());
		d.Click(IDC_DISPLAY);
		d.ProcessEvents();
	});

	ASSERT_EQ(session.MessageBoxes().size(), 1u);
	const auto &box = session.MessageBoxes()[0];
	EXPECT_EQ(box.text, "デバイスに接続できませんでした");
	EXPECT_EQ(box.caption, CString(AfxGetAppName()).ToUtf8());
	EXPECT_EQ(box.icon, MB_ICONEXCLAMATION);
	EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
	EXPECT_FALSE(windowShownAtMessage);
	EXPECT_EQ(recorder().Ops(), std::vector<Op>{Op::Open});
	EXPECT_EQ(dlg.m_strText, "keep");
	EXPECT_EQ(dlg.m_hDevice, 0u);
}

// One way for attaching to fail. With moduleOnDisk false the search ends it before any download,
// so downloadResult plays no part.
struct AttachFailure {
	const char *name;
	bool moduleOnDisk;
	int32_t downloadResult;
};

class AttachFailureTest : public DialogTest, public ::testing::WithParamInterface<AttachFailure> {};

TEST_P(AttachFailureTest, ReportsAndReleasesTheBoardAtOnceAndNeverAgain)
{
	// Moves the current directory to the empty folder rather than deleting the file; PATH already
	// names that folder, so the search no longer meets the test's module.
	if (!GetParam().moduleOnDisk)
		RemoveModule();
	recorder().SetResult(Op::ATFDownload, GetParam().downloadResult);
	COrbelinDlg dlg;
	std::size_t callsAtStart = 0;
	Run(dlg, [&](afxtest::Driver &d) {
		// The script runs after initialisation, so the Close is already in this count; an equal
		// count after Run rules out a second one.
		callsAtStart = calls().size();
		EXPECT_TRUE(d.Timers().empty());
		EXPECT_TRUE(d.FireTimer(IDT_CLOCK) == false);
	});

	ASSERT_EQ(session.MessageBoxes().size(), 1u);
	EXPECT_EQ(session.MessageBoxes()[0].text, "ATFファイルのダウンロードに失敗しました");
	std::vector<Op> expected{Op::Open, Op::Initialize};
	if (GetParam().moduleOnDisk)
		expected.push_back(Op::ATFDownload);
	expected.push_back(Op::Close);
	EXPECT_EQ(recorder().Ops(), expected);
	EXPECT_EQ(calls().back().handle, kHandle);
	EXPECT_EQ(callsAtStart, calls().size()) << "no call once the window runs or closes";
	EXPECT_EQ(dlg.m_hDevice, 0u);
}

INSTANTIATE_TEST_SUITE_P(Orbelin, AttachFailureTest,
                         ::testing::Values(AttachFailure{"NoModuleFile", false, 0},
                                           AttachFailure{"DownloadRefused", true, BRT_ERROR_MODULE_REFUSED}),
                         [](const auto &info) { return std::string(info.param.name); });

// Unlike a refused download, these errors lead to no message and the clock timer still starts. The
// results are set before Run because the dialog makes these calls while it initialises.
TEST_F(DialogTest, DisplayInitialisationFailuresAreNotExamined)
{
	recorder().SetResult(Op::ATFUserCommand, BRT_ERROR_TIMEOUT);
	recorder().SetResult(Op::Initialize, BRT_ERROR_IO);
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &d) { EXPECT_EQ(d.Timers().size(), 1u); });
	EXPECT_TRUE(session.MessageBoxes().empty());
}

TEST_F(DialogTest, EnterInTheEditBoxEndsTheProgramThroughOk)
{
	COrbelinDlg dlg;
	const INT_PTR result = Run(dlg, [&](afxtest::Driver &d) {
		// Focus starts on IDOK, so one Tab has to reach the edit box; Enter there triggers the
		// default button.
		d.Key(VK_TAB);
		ASSERT_EQ(d.FocusId(), IDC_TEXT);
		d.Type("bye");
		d.Key(VK_RETURN);
	});
	EXPECT_EQ(result, IDOK);
	EXPECT_EQ(dlg.m_strText, "bye") << "OK transfers the edit box";
	EXPECT_EQ(calls().back().op, Op::Close);
}

TEST_F(DialogTest, SocketFailureEndsTheProgramBeforeAnyWindowOrBoardCall)
{
	session.SetSocketInitFails(true);
	// FALSE from InitInstance makes MFC end the program instead of entering its message loop.
	EXPECT_FALSE(theApp.InitInstance());
	ASSERT_EQ(session.MessageBoxes().size(), 1u);
	EXPECT_EQ(session.MessageBoxes()[0].text, "Windows ｿｹｯﾄの初期化に失敗しました。");
	EXPECT_EQ(session.MessageBoxes()[0].icon, MB_ICONEXCLAMATION);
	EXPECT_TRUE(calls().empty());
}

} // namespace
