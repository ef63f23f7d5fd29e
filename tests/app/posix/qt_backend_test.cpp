// What only the Linux backend has to show of Orbelin's dialog (on Windows
// the platform does it its own way): the clock's timer is a precise one, the
// system menu the library draws, opened and chosen from, a string-table
// entry replaced at run time, painting while minimised.
#include "dialog_fixture.h"
#include "icon_position.h"

namespace {

TEST_F(DialogTest, TheClockRunsOnAPreciseTimer)
{
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &d) {
		const auto timers = d.Timers();
		ASSERT_EQ(timers.size(), 1u);
		EXPECT_TRUE(timers[0].precise);
	});
}

TEST_F(DialogTest, AboutEntryChosenFromTheOpenSystemMenu)
{
	COrbelinDlg dlg;
	bool shown = false;
	afxtest::WhenShown(IDD_ABOUTBOX, [&](afxtest::Driver &about) {
		shown = true;
		about.Key(VK_RETURN);
	});
	Run(dlg, [&](afxtest::Driver &d) {
		d.Key(VK_SPACE, afxtest::kAlt);
		ASSERT_TRUE(d.SystemMenuOpen());
		d.Key('A');
		d.ProcessEvents();
	});
	EXPECT_TRUE(shown);
}

TEST_F(DialogTest, EmptyAboutTextAddsNeitherSeparatorNorEntry)
{
	afxtest::ScopedString empty(IDS_ABOUTBOX, "");
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &d) {
		const auto menu = d.SystemMenu();
		ASSERT_FALSE(menu.empty());
		EXPECT_EQ(menu.back().text.rfind("閉じる", 0), 0u) << menu.back().text;
	});
}

TEST_F(DialogTest, MinimisedWindowOfThirtySevenByThirtySixDrawsAtThreeTwo)
{
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &d) {
		dlg.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
		d.ProcessEvents();
		d.SetClientSize(37, 36);
		session.ClearDrawnIcons();
		dlg.SendMessage(WM_PAINT);
		ASSERT_EQ(session.DrawnIcons().size(), 1u);
		EXPECT_EQ(session.DrawnIcons()[0].x, 3);
		EXPECT_EQ(session.DrawnIcons()[0].y, 2);
	});
}

TEST_F(DialogTest, MinimisedWindowDrawsTheIconCentred)
{
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &d) {
		dlg.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
		d.ProcessEvents();
		ASSERT_TRUE(dlg.IsIconic());
		session.ClearDrawnIcons();
		dlg.SendMessage(WM_PAINT);
		ASSERT_EQ(session.DrawnIcons().size(), 1u);
		CRect client;
		dlg.GetClientRect(&client);
		const CPoint expected = CenteredIconOrigin(client, 32, 32);
		EXPECT_EQ(session.DrawnIcons()[0].x, expected.x);
		EXPECT_EQ(session.DrawnIcons()[0].y, expected.y);
		EXPECT_EQ(session.DrawnIcons()[0].icon, dlg.m_hIcon);
	});
}

} // namespace
