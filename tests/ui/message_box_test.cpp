// Message boxes: OK only, exclamation icon, captioned with the program's
// title, owned by the dialog that is up; sockets start unless made to fail.
#include <gtest/gtest.h>

#include "afxtest.h"
#include "sample_dialog.h"

namespace {

struct BoxCase {
	friend void PrintTo(const BoxCase &c, std::ostream *os) { *os << c.name; }
	const char *name;
	// Runs with no dialog up and must open exactly one box.
	std::function<void()> show;
	const char *text;
	UINT icon;
};

class MessageBoxTest : public ::testing::TestWithParam<BoxCase> {
protected:
	// GoogleTest builds a new fixture for each row, so each row's box is recorded in a session of
	// its own.
	afxtest::Session session;
};

TEST_P(MessageBoxTest, RecordsWhatTheBoxShows)
{
	GetParam().show();
	// Guards the reference to element 0 taken next.
	ASSERT_EQ(session.MessageBoxes().size(), 1u);
	const afxtest::MessageBoxRecord &box = session.MessageBoxes()[0];
	EXPECT_EQ(box.text, GetParam().text);
	EXPECT_EQ(box.caption, "ui_tests"); // the executable's name
	EXPECT_EQ(box.icon, GetParam().icon);
	EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
	// Empty because no dialog is shown that could own the box; TheShownDialogOwnsTheBox covers the
	// other case.
	EXPECT_EQ(box.owner, "");
}

// Text and StringId name no icon and must still get the exclamation mark, which is what a plain
// MB_OK box shows here. ExplicitIcon asks for the same icon by name, and OtherIcon shows that a
// different one is kept.
INSTANTIATE_TEST_SUITE_P(Kinds, MessageBoxTest,
                         ::testing::Values(BoxCase{"Text", [] { AfxMessageBox(_T("デバイスに接続できませんでした")); },
                                                   "デバイスに接続できませんでした", MB_ICONEXCLAMATION},
                                           BoxCase{"StringId", [] { AfxMessageBox(IDS_SAMPLE_PROMPT); },
                                                   "ｿｹｯﾄの初期化に失敗しました。", MB_ICONEXCLAMATION},
                                           BoxCase{"ExplicitIcon", [] { AfxMessageBox(_T("x"), MB_OK | MB_ICONEXCLAMATION); },
                                                   "x", MB_ICONEXCLAMATION},
                                           BoxCase{"OtherIcon", [] { AfxMessageBox(_T("i"), MB_ICONINFORMATION); }, "i",
                                                   MB_ICONINFORMATION}),
                         [](const ::testing::TestParamInfo<BoxCase> &info) { return std::string(info.param.name); });

TEST(MessageBoxOwner, TheShownDialogOwnsTheBox)
{
	afxtest::Session session;
	CSampleDlg dlg;
	// Opened from the script, so the dialog is already visible and its title is recorded as the
	// owner.
	afxtest::RunModal(dlg, [](afxtest::Driver &) { AfxMessageBox(_T("hi")); });
	ASSERT_EQ(session.MessageBoxes().size(), 1u);
	EXPECT_EQ(session.MessageBoxes()[0].owner, "Sample");
}

TEST(SocketInit, SucceedsUnlessMadeToFail)
{
	afxtest::Session session;
	EXPECT_TRUE(AfxSocketInit());
	// The switch belongs to the session and is set after a first successful call, so one test sees
	// both results.
	session.SetSocketInitFails(true);
	EXPECT_FALSE(AfxSocketInit());
}

TEST(AppTitle, IsTheExecutableNameWithoutExtension)
{
	afxtest::Session session;
	EXPECT_STREQ(AfxGetAppName(), "ui_tests");
	EXPECT_STREQ(AfxGetApp()->m_pszAppName, "ui_tests");
}

} // namespace
