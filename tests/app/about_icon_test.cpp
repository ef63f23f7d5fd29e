// The About entry of the system menu and the minimised window's icon.
#include <algorithm>

#include "dialog_fixture.h"
#include "icon_position.h"

namespace {

// The expected origins equal (size - icon + 1) / 2 in C++ integer division: width 37 gives 6 / 2 =
// 3 and height 51 gives 20 / 2 = 10. A window smaller than the icon gets a negative origin,
// truncated toward zero: width 20 gives -11 / 2 = -5, where flooring would give -6.
TEST(IconPosition, CentredWithHalvesRoundedTowardZero)
{
	struct Case {
		int width, height, icon;
		int x, y;
	};
	for (const Case &c : {Case{37, 36, 32, 3, 2}, Case{32, 32, 32, 0, 0}, Case{100, 51, 32, 34, 10}, Case{20, 10, 32, -5, -10}}) {
		const CPoint origin = CenteredIconOrigin(CRect(0, 0, c.width, c.height), c.icon, c.icon);
		EXPECT_EQ(origin.x, c.x) << c.width << "x" << c.height;
		EXPECT_EQ(origin.y, c.y) << c.width << "x" << c.height;
	}
}

TEST_F(DialogTest, SystemMenuEndsWithSeparatorAndTheAboutEntry)
{
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &d) {
		const auto menu = d.SystemMenu();
		// Guards the size() - 2 index below. A menu without SC_CLOSE fails too: find_if then
		// returns end(), whose distance equals size().
		ASSERT_GE(menu.size(), 3u);
		const auto close = std::find_if(menu.begin(), menu.end(), [](const auto &e) { return e.id == SC_CLOSE; });
		EXPECT_LT(close - menu.begin(), static_cast<std::ptrdiff_t>(menu.size()) - 2) << "the standard entries come first";
		EXPECT_TRUE(menu[menu.size() - 2].separator);
		EXPECT_EQ(menu.back().text, "Orbelin のﾊﾞｰｼﾞｮﾝ情報(&A)...");
		EXPECT_EQ(menu.back().id, static_cast<UINT_PTR>(IDM_ABOUTBOX));
	});
}

class AboutCommandTest : public DialogTest, public ::testing::WithParamInterface<UINT> {};

TEST_P(AboutCommandTest, OpensTheAboutBoxModallyOverTheMainWindow)
{
	COrbelinDlg dlg;
	bool shown = false;
	std::size_t callsWhileOpen = 0;
	bool mainEnabled = true;
	std::string caption;
	// Registered before the command is sent, because the modal box keeps SendMessage from
	// returning until Escape closes it. The results go into locals whose start values, apart from
	// the call count, fail the checks if the box never opens.
	afxtest::WhenShown(IDD_ABOUTBOX, [&](afxtest::Driver &about) {
		shown = about.IsVisible();
		const std::size_t before = calls().size();
		afxtest::Driver main(dlg);
		main.Click(IDC_DISPLAY);
		about.ProcessEvents();
		callsWhileOpen = calls().size() - before;
		mainEnabled = dlg.IsWindowEnabled();
		CString text;
		about.Dialog().GetWindowText(text);
		caption = text.ToUtf8();
		EXPECT_EQ(about.FocusId(), IDOK);
		about.Key(VK_ESCAPE);
	});
	Run(dlg, [&](afxtest::Driver &d) {
		dlg.SendMessage(WM_SYSCOMMAND, GetParam());
		d.ProcessEvents();
		EXPECT_TRUE(d.IsVisible()) << "the main window stays open";
	});
	EXPECT_TRUE(shown);
	EXPECT_EQ(callsWhileOpen, 0u) << "the main window takes no input while the About box runs";
	EXPECT_FALSE(mainEnabled);
	EXPECT_EQ(caption, "Orbelinのﾊﾞｰｼﾞｮﾝ情報");
}

// Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so they must not affect the
// match: 0x0011 and 0x001F both become 0x0010 under the mask 0xFFF0.
INSTANTIATE_TEST_SUITE_P(Orbelin, AboutCommandTest, ::testing::Values(0x0010u, 0x0011u, 0x001Fu));

TEST_F(DialogTest, OtherSystemCommandsKeepTheirDefaultHandling)
{
	COrbelinDlg dlg;
	bool aboutShown = false;
	afxtest::WhenShown(IDD_ABOUTBOX, [&](afxtest::Driver &) { aboutShown = true; });
	const INT_PTR result = Run(dlg, [&](afxtest::Driver &d) {
		dlg.SendMessage(WM_SYSCOMMAND, 0x0020);
		dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
		d.ProcessEvents();
	});
	EXPECT_EQ(result, IDCANCEL) << "閉じる gives Cancel";
	EXPECT_FALSE(aboutShown);
}

TEST_F(DialogTest, WindowIconsAndDragIconAreTheProgramIcon)
{
	COrbelinDlg dlg;
	// Without this, the comparisons below would also hold with null on both sides.
	ASSERT_NE(dlg.m_hIcon, nullptr);
	Run(dlg, [&](afxtest::Driver &) {
		EXPECT_EQ(dlg.GetIcon(TRUE), dlg.m_hIcon);
		EXPECT_EQ(dlg.GetIcon(FALSE), dlg.m_hIcon);
		EXPECT_EQ(reinterpret_cast<HICON>(dlg.SendMessage(WM_QUERYDRAGICON)), dlg.m_hIcon);
	});
}

TEST_F(DialogTest, NotMinimisedPaintDrawsNoIcon)
{
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &) {
		// Drops whatever was drawn while the dialog came up, so that this WM_PAINT alone is
		// judged.
		session.ClearDrawnIcons();
		dlg.SendMessage(WM_PAINT);
		EXPECT_TRUE(session.DrawnIcons().empty());
	});
}

} // namespace
