// Dialogs driven as a user would: focus and tab order, the keys that end a
// dialog, the order of initialisation, showing and destruction.
#include <gtest/gtest.h>

#include "afxtest.h"
#include "ui_test.h"
#include "sample_dialog.h"
#include "test_app.h"

using afxtest::Driver;

namespace {

class DialogTest : public UiTest {};

TEST_F(DialogTest, FocusStartsAtFirstTabStopAndTabFollowsTemplateOrder)
{
	CSampleDlg dlg;
	std::vector<int> focus;
	afxtest::RunModal(dlg, [&](Driver &d) {
		focus.push_back(d.FocusId());
		for (int i = 0; i < 3; ++i) {
			d.Key(VK_TAB);
			focus.push_back(d.FocusId());
		}
		// Three Tabs have gone through the edit box and 表示 and wrapped to IDOK. Going back from
		// there must wrap the other way, to IDC_SAMPLE_SHOW.
		d.Key(VK_TAB, afxtest::kShift);
		focus.push_back(d.FocusId());
	});
	// The static text is no tab stop: the order wraps from 表示 to 終了.
	EXPECT_EQ(focus, (std::vector<int>{IDOK, IDC_SAMPLE_TEXT, IDC_SAMPLE_SHOW, IDOK, IDC_SAMPLE_SHOW}));
}

// One way of ending the dialog, run after "ABC" has been typed into the edit box, so every action
// starts with the focus there.
struct EndCase {
	friend void PrintTo(const EndCase &c, std::ostream *os) { *os << c.name; }
	const char *name;
	std::function<void(Driver &)> action;
	INT_PTR result;
	// The entry CSampleDlg writes to m_log for the command expected to end it. The test also
	// requires that the opposite command left no entry.
	const char *handler;
	// Whether "ABC" reaches m_strText: OnOK saves the controls into the members, OnCancel leaves
	// the member empty as it was.
	bool transfers;
};

class DialogEndTest : public DialogTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(DialogEndTest, EndsThroughTheRightCommand)
{
	const EndCase &c = GetParam();
	CSampleDlg dlg;
	// Starts as the opposite of the expected value, so RunModal has to report that the script
	// itself ended the dialog.
	bool stillOpen = true;
	const INT_PTR result = afxtest::RunModal(
	    dlg,
	    [&](Driver &d) {
		    d.Key(VK_TAB);
		    d.Type("ABC");
		    c.action(d);
	    },
	    &stillOpen);
	EXPECT_FALSE(stillOpen);
	EXPECT_EQ(result, c.result);
	const auto ran = [&](const char *handler) {
		return std::find(dlg.m_log.begin(), dlg.m_log.end(), handler) != dlg.m_log.end();
	};
	EXPECT_TRUE(ran(c.handler));
	// Derived from the result: a row ending in IDOK must show no OnCancel, a row ending in
	// IDCANCEL no OnOK.
	EXPECT_FALSE(ran(c.result == IDOK ? "OnCancel" : "OnOK"));
	EXPECT_EQ(dlg.m_strText, c.transfers ? "ABC" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogEndTest,
    ::testing::Values(EndCase{"EnterInEdit", [](Driver &d) { d.Key(VK_RETURN); }, IDOK, "OnOK", true},
                      EndCase{"ClickDefault", [](Driver &d) { d.Click(IDOK); }, IDOK, "OnOK", true},
                      EndCase{"SpaceOnDefault",
                              [](Driver &d) {
	                              // The focus is in the edit box at this point: the first Tab
	                              // reaches 表示, the second wraps to 終了, which Space then presses.
	                              d.Key(VK_TAB);
	                              d.Key(VK_TAB);
	                              d.Key(VK_SPACE);
                              },
                              IDOK, "OnOK", true},
                      EndCase{"Escape", [](Driver &d) { d.Key(VK_ESCAPE); }, IDCANCEL, "OnCancel", false},
                      EndCase{"AltF4", [](Driver &d) { d.Key(VK_F4, afxtest::kAlt); }, IDCANCEL, "OnCancel", false},
                      EndCase{"CloseButton", [](Driver &d) { d.CloseButton(); }, IDCANCEL, "OnCancel", false}),
    [](const ::testing::TestParamInfo<EndCase> &info) { return std::string(info.param.name); });

TEST_F(DialogTest, FocusedPushButtonTakesEnterItself)
{
	CSampleDlg dlg;
	bool stillOpen = false;
	afxtest::RunModal(
	    dlg,
	    [&](Driver &d) {
		    d.Key(VK_TAB);
		    d.Type("HELLO");
		    d.Key(VK_TAB);
		    // A failed ASSERT returns from this lambda only; the checks after RunModal still run.
		    ASSERT_EQ(d.FocusId(), IDC_SAMPLE_SHOW);
		    // With the focus on 表示, Enter presses that button and not the default one, and Space
		    // does the same, hence two "show HELLO" entries and a dialog that stays open.
		    d.Key(VK_RETURN);
		    d.Key(VK_SPACE);
	    },
	    &stillOpen);
	EXPECT_TRUE(stillOpen);
	// The complete log is compared, so a stray OnOK or OnCancel from either key would show up as
	// an extra entry.
	EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"init hidden", "show HELLO", "show HELLO", "destroy window=yes edit=yes"}));
}

// One push button at a time looks like the default: the focused one, else
// 終了; Enter presses the button with that look.
struct DefaultLookCase {
	friend void PrintTo(const DefaultLookCase &c, std::ostream *os) { *os << c.name; }
	const char *name;
	std::vector<UINT> keys; // VK_TAB, or VK_TAB | kShiftFlag for Shift+Tab
	int focus;
	int look;
	// Compared with the log entry that follows the init entry. Nothing is typed in these rows, so
	// pressing 表示 logs "show " with an empty text behind it.
	const char *enter; // what Enter runs
};
// Lies above the virtual-key codes, which fit in one byte, so key and flag can share a UINT and be
// separated again: VK_TAB | kShiftFlag is 0x10009, and masking the flag off leaves 9.
constexpr UINT kShiftFlag = 0x10000;

class DefaultLookTest : public DialogTest, public ::testing::WithParamInterface<DefaultLookCase> {};

TEST_P(DefaultLookTest, FollowsTheFocusAndIsWhatEnterPresses)
{
	const DefaultLookCase &c = GetParam();
	CSampleDlg dlg;
	std::vector<int> look;
	int focus = 0;
	afxtest::RunModal(dlg, [&](Driver &d) {
		d.ProcessEvents(); // the window active, as a user finds it
		for (UINT key : c.keys)
			d.Key(key & ~kShiftFlag, key & kShiftFlag ? afxtest::kShift : afxtest::kNone);
		// Focus and look are read before Enter, which closes the dialog in the rows that expect
		// OnOK.
		focus = d.FocusId();
		look = d.DefaultLookIds();
		d.Key(VK_RETURN);
	});
	EXPECT_EQ(focus, c.focus);
	// Compared as a list with one element, so the test fails both when two buttons have the
	// default look and when none has it.
	EXPECT_EQ(look, std::vector<int>{c.look});
	// Entry 0 is written by OnInitDialog and entry 1 by what Enter pressed; the size check
	// protects the index below.
	ASSERT_GE(dlg.m_log.size(), 2u);
	EXPECT_EQ(dlg.m_log[1], c.enter);
}

INSTANTIATE_TEST_SUITE_P(
    Tab, DefaultLookTest,
    ::testing::Values(DefaultLookCase{"AtStart", {}, IDOK, IDOK, "OnOK"},
                      DefaultLookCase{"Edit", {VK_TAB}, IDC_SAMPLE_TEXT, IDOK, "OnOK"},
                      DefaultLookCase{"Show", {VK_TAB, VK_TAB}, IDC_SAMPLE_SHOW, IDC_SAMPLE_SHOW, "show "},
                      DefaultLookCase{"WrapsToOk", {VK_TAB, VK_TAB, VK_TAB}, IDOK, IDOK, "OnOK"},
                      DefaultLookCase{"ShowBackToEdit", {VK_TAB, VK_TAB, VK_TAB | kShiftFlag}, IDC_SAMPLE_TEXT, IDOK, "OnOK"},
                      DefaultLookCase{"ShiftTabToShow", {VK_TAB | kShiftFlag}, IDC_SAMPLE_SHOW, IDC_SAMPLE_SHOW, "show "}),
    [](const ::testing::TestParamInfo<DefaultLookCase> &info) { return std::string(info.param.name); });

TEST_F(DialogTest, CloseAndEscapeGoThroughSystemCommandAndCancel)
{
	CSampleDlg dlg;
	afxtest::RunModal(dlg, [&](Driver &d) { d.CloseButton(); });
	// Entry 0 comes from OnInitDialog. The close button must first arrive as SC_CLOSE in
	// OnSysCommand, and only the base class, to which that handler passes it on, turns it into the
	// cancel command.
	EXPECT_EQ(dlg.m_log[1], "syscommand " + std::to_string(SC_CLOSE));
	EXPECT_EQ(dlg.m_log[2], "OnCancel");
}

TEST_F(DialogTest, SystemCommandNotPassedOnKeepsTheDialogOpen)
{
	CSampleDlg dlg;
	// CSampleDlg::OnSysCommand then logs the command and returns without calling the base class,
	// so the close request of Alt+F4 ends there.
	dlg.m_passSysCommandOn = false;
	bool stillOpen = false;
	afxtest::RunModal(
	    dlg, [&](Driver &d) { d.Key(VK_F4, afxtest::kAlt); }, &stillOpen);
	EXPECT_TRUE(stillOpen);
}

TEST_F(DialogTest, EnterWithoutTabStopsGivesTheDefaultCommand)
{
	CSampleDlg dlg(IDD_SAMPLE_NOTABSTOP);
	const INT_PTR result = afxtest::RunModal(dlg, [](Driver &d) { d.Key(VK_RETURN); });
	EXPECT_EQ(result, IDOK);
}

TEST_F(DialogTest, MessageFromInitDialogComesBeforeTheWindowIsShown)
{
	CSampleDlg dlg;
	dlg.m_messageInInit = true;
	// Starts as true, so the check below also fails if the callback never runs.
	bool visibleAtMessage = true;
	// Has to be installed before RunModal, because the message box appears inside OnInitDialog.
	// The callback looks at the window at that very moment; afterwards the dialog is shown and the
	// difference is gone.
	session.OnMessageBox([&](const afxtest::MessageBoxRecord &) { visibleAtMessage = dlg.IsWindowVisible(); });
	bool shown = false;
	afxtest::RunModal(dlg, [&](Driver &d) { shown = d.IsVisible(); });
	ASSERT_EQ(session.MessageBoxes().size(), 1u);
	EXPECT_FALSE(visibleAtMessage);
	// A dialog not yet shown does not own the box. Once it is visible, its title appears here, as
	// the message box tests check.
	EXPECT_EQ(session.MessageBoxes()[0].owner, "");
	EXPECT_TRUE(shown);
	EXPECT_EQ(dlg.m_log.front(), "init hidden");
}

TEST_F(DialogTest, DestroyMessageArrivesWhileWindowAndControlsExist)
{
	CSampleDlg dlg;
	afxtest::RunModal(dlg, [](Driver &d) { d.Key(VK_ESCAPE); });
	// OnDestroy writes this entry by looking up its own handle and the edit control, so both must
	// still answer while the message is handled. The next two checks show that they are gone after
	// the modal call.
	EXPECT_EQ(dlg.m_log.back(), "destroy window=yes edit=yes");
	EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
	EXPECT_EQ(dlg.GetDlgItem(IDC_SAMPLE_TEXT), nullptr);
}

TEST_F(DialogTest, EndDialogInInitDialogNeverShowsTheWindow)
{
	struct CEndAtOnce : CSampleDlg {
		BOOL OnInitDialog() override
		{
			CSampleDlg::OnInitDialog();
			// Ends the dialog before its window was ever shown. The value must still come back as
			// the modal result, and the script, which needs a shown dialog, must not run.
			EndDialog(42);
			return TRUE;
		}
	} dlg;
	bool scriptRan = false;
	EXPECT_EQ(afxtest::RunModal(dlg, [&](Driver &) { scriptRan = true; }), 42);
	EXPECT_FALSE(scriptRan);
}

// A hidden template opens centred over its owner, unless OnInitDialog moved
// the dialog: then it stays where that put it.
TEST_F(DialogTest, HiddenTemplateIsCentredUnlessInitMovedIt)
{
	// Repeats the about box with a switch for moving itself, so the same code runs with and
	// without a position of its own.
	struct CMovedAbout : CSampleAboutDlg {
		bool move = false;
		BOOL OnInitDialog() override
		{
			CSampleAboutDlg::OnInitDialog();
			if (move)
				MoveWindow(30, 40, 200, 100);
			return TRUE;
		}
	};
	for (const bool move : {false, true}) {
		CSampleDlg owner;
		CRect ownerRect, aboutRect;
		afxtest::RunModal(owner, [&](Driver &d) {
			owner.MoveWindow(300, 200, 200, 100);
			// Lets the move of the owner take effect before its rectangle is read as the reference
			// for the centre.
			d.ProcessEvents();
			owner.GetWindowRect(&ownerRect);
			CMovedAbout about;
			// The owner is what the about box is centred over, so it must be set before DoModal
			// creates the window.
			about.m_pParentWnd = &owner;
			about.move = move;
			// Registered first, because DoModal doesn't return until the about box has closed and
			// its rectangle can be read only while it is up.
			afxtest::WhenShown(IDD_SAMPLE_ABOUT, [&](Driver &a) { a.Dialog().GetWindowRect(&aboutRect); });
			about.DoModal();
		});
		if (move) {
			EXPECT_EQ(aboutRect.TopLeft().x, 30);
			EXPECT_EQ(aboutRect.TopLeft().y, 40);
		} else {
			EXPECT_NEAR(aboutRect.CenterPoint().x, ownerRect.CenterPoint().x, 1); // halves of odd sizes
			EXPECT_NEAR(aboutRect.CenterPoint().y, ownerRect.CenterPoint().y, 1);
		}
	}
}

TEST_F(DialogTest, UnknownTemplateFailsDoModal)
{
	CSampleDlg dlg(4242);
	// Calls DoModal directly: no dialog comes up that a script could drive, and the failure is
	// reported as -1.
	EXPECT_EQ(dlg.DoModal(), -1);
}

TEST_F(DialogTest, CommandsTheDialogDoesNotHandleReachTheApplication)
{
	CSampleDlg dlg;
	// theApp lives as long as the test program and other tests may have counted commands too, so
	// only the difference is checked.
	const int before = theApp.m_appCommands;
	afxtest::RunModal(dlg, [](Driver &d) {
		d.Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(ID_SAMPLE_APP_COMMAND, 0));
		// Sent along with the command the application counts; the total may rise by one only, so
		// this one must not be counted.
		d.Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, 0));
	});
	EXPECT_EQ(theApp.m_appCommands, before + 1);
}

} // namespace
