// What only the Linux backend has to show (on Windows the platform does it
// its own way): the menus it draws itself (the system menu's entries, opened
// and chosen from, the edit box's menu), its timers' precision,
// string-table entries replaced at run time, the font the template's face
// resolves to, painting while minimised, the focus after OnInitDialog
// returned FALSE, its own code-page conversion.
#include <gtest/gtest.h>

#include <algorithm>

#include "afxtest.h"
#include "sample_dialog.h"
#include "ui_test.h"

using afxtest::Driver;

namespace {

class QtBackendTest : public UiTest {};

TEST_F(QtBackendTest, EmptyMenuTextAddsNothing)
{
	afxtest::ScopedString empty(IDS_SAMPLE_MENU, nullptr);
	CSampleDlg dlg;
	dlg.m_addMenuEntry = true;
	size_t count = 0;
	afxtest::RunModal(dlg, [&](Driver &d) { count = d.SystemMenu().size(); });
	EXPECT_EQ(count, 7u);
}

struct OpenCase {
	friend void PrintTo(const OpenCase &c, std::ostream *os) { *os << c.name; }
	const char *name;
	std::function<void(Driver &)> open;
};

class SystemMenuOpenTest : public QtBackendTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(SystemMenuOpenTest, AccessKeyChoosesTheAppendedEntryAndOpensTheAboutBox)
{
	CSampleDlg dlg;
	dlg.m_addMenuEntry = true;
	bool open = false;
	size_t shownEntries = 0;
	bool aboutShown = false;
	std::string aboutText;
	afxtest::WhenShown(IDD_SAMPLE_ABOUT, [&](Driver &about) {
		aboutShown = about.IsVisible();
		aboutText = about.Text(IDC_STATIC);
		about.Key(VK_RETURN);
	});
	afxtest::RunModal(dlg, [&](Driver &d) {
		GetParam().open(d);
		open = d.SystemMenuOpen();
		shownEntries = d.OpenMenuEntries().size();
		d.Key('A');
		d.ProcessEvents();
	});
	EXPECT_TRUE(open);
	EXPECT_EQ(shownEntries, 9u);
	EXPECT_NE(std::find(dlg.m_log.begin(), dlg.m_log.end(), "syscommand 16"), dlg.m_log.end());
	EXPECT_TRUE(aboutShown);
}

INSTANTIATE_TEST_SUITE_P(Ways, SystemMenuOpenTest,
                         ::testing::Values(OpenCase{"AltSpace", [](Driver &d) { d.Key(VK_SPACE, afxtest::kAlt); }},
                                           OpenCase{"RightClick", [](Driver &d) { d.RightClickBackground(); }}),
                         [](const ::testing::TestParamInfo<OpenCase> &info) { return std::string(info.param.name); });

TEST_F(QtBackendTest, CloseEntryCancelsTheDialog)
{
	CSampleDlg dlg;
	const INT_PTR result = afxtest::RunModal(dlg, [](Driver &d) {
		d.Key(VK_SPACE, afxtest::kAlt);
		d.Key('C');
		d.ProcessEvents();
	});
	EXPECT_EQ(result, IDCANCEL);
	// Alt+Space itself arrives as the keyboard-menu command.
	EXPECT_EQ(dlg.m_log[1], "syscommand " + std::to_string(SC_KEYMENU));
	EXPECT_EQ(dlg.m_log[2], "syscommand " + std::to_string(SC_CLOSE));
	EXPECT_EQ(dlg.m_log[3], "OnCancel");
}

TEST_F(QtBackendTest, MinimiseEntryMinimisesAndRestoreIsOfferedThen)
{
	CSampleDlg dlg;
	bool iconic = false;
	std::vector<afxtest::MenuEntry> entries;
	afxtest::RunModal(dlg, [&](Driver &d) {
		d.Key(VK_SPACE, afxtest::kAlt);
		d.Key('N');
		d.ProcessEvents();
		iconic = d.Dialog().IsIconic();
		entries = d.SystemMenu();
	});
	EXPECT_TRUE(iconic);
	ASSERT_FALSE(entries.empty());
	EXPECT_TRUE(entries[0].enabled);  // 元のサイズに戻す
	EXPECT_FALSE(entries[3].enabled); // 最小化
}

TEST_F(QtBackendTest, SetTimerRunsAPreciseOneSecondTimer)
{
	CSampleDlg dlg;
	dlg.m_startTimer = true;
	std::vector<afxtest::TimerInfo> timers;
	afxtest::RunModal(dlg, [&](afxtest::Driver &d) { timers = d.Timers(); });
	ASSERT_EQ(timers.size(), 1u);
	EXPECT_EQ(timers[0].id, 1u);
	EXPECT_EQ(timers[0].interval, 1000u);
	EXPECT_TRUE(timers[0].precise);
}

TEST_F(QtBackendTest, EditMenuIsJapaneseAndItsPasteKeepsTheLimit)
{
	CSampleDlg dlg;
	std::vector<afxtest::MenuEntry> entries;
	std::string text;
	afxtest::RunModal(dlg, [&](Driver &d) {
		d.Key(VK_TAB);
		d.Type("ABCDEFGHIJKLMNOPQR");
		d.RightClick(IDC_SAMPLE_TEXT);
		d.ProcessEvents();
		entries = d.OpenMenuEntries();
		d.Key(VK_ESCAPE); // closes the menu, not the dialog
		d.ProcessEvents();
		d.Paste("あい");
		text = d.Text(IDC_SAMPLE_TEXT);
	});
	std::vector<std::string> texts;
	for (const auto &e : entries)
		texts.push_back(e.separator ? "-" : e.text);
	EXPECT_EQ(texts, (std::vector<std::string>{"元に戻す(&U)", "-", "切り取り(&T)", "コピー(&C)", "貼り付け(&P)", "削除(&D)", "-",
	                                           "すべて選択(&A)"}));
	EXPECT_EQ(text, "ABCDEFGHIJKLMNOPQRあ");
	EXPECT_EQ(dlg.m_log.size(), 2u); // init and destroy only: Esc went to the menu
}

TEST_F(QtBackendTest, TemplateFaceResolvesToTheInstalledGothic)
{
	CSampleDlg dlg;
	std::string family;
	afxtest::RunModal(dlg, [&](Driver &d) { family = d.FontFamily(); });
	// "ＭＳ Ｐゴシック" on this system, under the name the locale gives it.
	EXPECT_TRUE(family == "IPAPGothic" || family == "IPA Pゴシック") << family;
}

TEST_F(QtBackendTest, StandardEntriesComeFirstThenTheAppendedOnes)
{
	CSampleDlg dlg;
	dlg.m_addMenuEntry = true;
	std::vector<afxtest::MenuEntry> entries;
	afxtest::RunModal(dlg, [&](Driver &d) { entries = d.SystemMenu(); });
	struct Expected {
		const char *text;
		UINT_PTR id;
		bool enabled;
	};
	const std::vector<Expected> expected{
	    {"元のサイズに戻す(&R)", SC_RESTORE, false},
	    {"移動(&M)", SC_MOVE, true},
	    {"サイズ変更(&S)", SC_SIZE, false},
	    {"最小化(&N)", SC_MINIMIZE, true},
	    {"最大化(&X)", SC_MAXIMIZE, false},
	    {"", 0, true},
	    {"閉じる(&C)\tAlt+F4", SC_CLOSE, true},
	    {"", 0, true},
	    {"Sample のﾊﾞｰｼﾞｮﾝ情報(&A)...", IDM_SAMPLE_ABOUT, true},
	};
	ASSERT_EQ(entries.size(), expected.size());
	for (size_t i = 0; i < expected.size(); ++i) {
		SCOPED_TRACE(i);
		EXPECT_EQ(entries[i].text, expected[i].text);
		EXPECT_EQ(entries[i].id, expected[i].id);
		EXPECT_EQ(entries[i].separator, expected[i].id == 0);
		EXPECT_EQ(entries[i].enabled, expected[i].enabled);
	}
}

TEST_F(QtBackendTest, MinimisedWindowDrawsItsIconCentredInTheClientArea)
{
	CSampleDlg dlg;
	bool iconic = false;
	CRect client;
	afxtest::RunModal(dlg, [&](afxtest::Driver &d) {
		d.SetClientSize(37, 36);
		d.Dialog().SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
		iconic = d.Dialog().IsIconic();
		d.Dialog().GetClientRect(&client);
		session.ClearDrawnIcons();
		d.Dialog().SendMessage(WM_PAINT);
	});
	ASSERT_TRUE(iconic);
	// The toolkit may paint the minimised window too: every paint draws the same.
	ASSERT_GE(session.DrawnIcons().size(), 1u);
	for (const afxtest::DrawnIcon &drawn : session.DrawnIcons()) {
		EXPECT_EQ(drawn.icon, dlg.m_hIcon);
		EXPECT_EQ(drawn.x, 3);
		EXPECT_EQ(drawn.y, 2);
	}
	EXPECT_EQ(client.Width(), 37);
	EXPECT_EQ(client.Height(), 36);
}

TEST_F(QtBackendTest, InitDialogReturningFalseLeavesTheFocusAlone)
{
	CSampleDlg dlg;
	dlg.m_initResult = FALSE;
	int focus = -1;
	afxtest::RunModal(dlg, [&](Driver &d) { focus = d.FocusId(); });
	EXPECT_NE(focus, IDOK);
}

TEST(CodePage, CharactersTheCodePageLacksBecomeQuestionMarks)
{
	EXPECT_STREQ(CString::FromUtf8("a€b😀c"), "a?b?c");
	EXPECT_STREQ(CString::FromUtf8("x\xFFy"), "x?y"); // broken UTF-8
}

TEST(CodePage, UndecodableBytesBecomeQuestionMarks)
{
	EXPECT_EQ(CString("\x82").ToUtf8(), "?"); // lead byte without its second byte
	EXPECT_EQ(CString("A\xA0"
	                  "B")
	              .ToUtf8(),
	          "A?B");
}

} // namespace
