// The system menu: standard entries, then the program's; opened by
// Alt+Space or a right click; entries send system commands.
#include <gtest/gtest.h>

#include <algorithm>

#include "afxtest.h"
#include "ui_test.h"
#include "sample_dialog.h"

using afxtest::Driver;

namespace {

class SystemMenuTest : public UiTest {};

// The platform's (or, on Linux, the library's) standard entries, then a
// separator and the program's entry.
TEST_F(SystemMenuTest, AppendedEntriesComeLastAfterASeparator)
{
	CSampleDlg plain, dlg;
	dlg.m_addMenuEntry = true;
	std::vector<afxtest::MenuEntry> standard, entries;
	afxtest::RunModal(plain, [&](Driver &d) { standard = d.SystemMenu(); });
	afxtest::RunModal(dlg, [&](Driver &d) { entries = d.SystemMenu(); });
	ASSERT_EQ(entries.size(), standard.size() + 2);
	EXPECT_TRUE(entries[entries.size() - 2].separator);
	EXPECT_EQ(entries.back().text, "Sample のﾊﾞｰｼﾞｮﾝ情報(&A)...");
	EXPECT_EQ(entries.back().id, static_cast<UINT_PTR>(IDM_SAMPLE_ABOUT));
	EXPECT_TRUE(entries.back().enabled);
}

// The program's entry, chosen (its command's low four bits are the
// platform's and ignored), opens the About box centred over the main window,
// which takes no input meanwhile and stays where it was; Esc closes it.
TEST_F(SystemMenuTest, ProgramEntryOpensTheAboutBoxCentredOverTheMainWindow)
{
	CSampleDlg dlg;
	dlg.m_addMenuEntry = true;
	CRect before, main, about, after;
	bool mainEnabledMeanwhile = true, backAtMain = false;
	afxtest::WhenShown(IDD_SAMPLE_ABOUT, [&](Driver &a) {
		a.Dialog().GetWindowRect(&about);
		dlg.GetWindowRect(&main);
		mainEnabledMeanwhile = dlg.IsWindowEnabled();
		a.Key(VK_ESCAPE);
	});
	afxtest::RunModal(dlg, [&](Driver &d) {
		dlg.GetWindowRect(&before);
		dlg.PostMessage(WM_SYSCOMMAND, IDM_SAMPLE_ABOUT + 3, 0);
		d.ProcessEvents();
		backAtMain = d.IsVisible() && std::find(dlg.m_log.begin(), dlg.m_log.end(), "syscommand 19") != dlg.m_log.end();
		dlg.GetWindowRect(&after);
	});
	EXPECT_TRUE(backAtMain);
	EXPECT_FALSE(mainEnabledMeanwhile);
	EXPECT_NEAR(about.CenterPoint().x, std::max<LONG>(about.Width() / 2, main.CenterPoint().x), 1);
	EXPECT_NEAR(about.CenterPoint().y, std::max<LONG>(about.Height() / 2, main.CenterPoint().y), 1);
	EXPECT_TRUE(after.left == before.left && after.top == before.top) << "the main window moved";
}

TEST_F(SystemMenuTest, RevertRestoresTheStandardMenu)
{
	CSampleDlg plain, dlg;
	dlg.m_addMenuEntry = true;
	size_t standard = 0, count = 0;
	afxtest::RunModal(plain, [&](Driver &d) { standard = d.SystemMenu().size(); });
	afxtest::RunModal(dlg, [&](Driver &d) {
		EXPECT_EQ(d.Dialog().GetSystemMenu(TRUE), nullptr);
		count = d.SystemMenu().size();
	});
	EXPECT_GT(standard, 0u);
	EXPECT_EQ(count, standard);
}

} // namespace
