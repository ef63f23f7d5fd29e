// The system menu: standard entries, then the program's; opened by
// Alt+Space or a right click; entries send system commands.
#include <gtest/gtest.h>

#include "afxtest.h"
#include "ui_test.h"
#include "sample_dialog.h"

using afxtest::Driver;

namespace {

class SystemMenuTest : public UiTest {};

TEST_F(SystemMenuTest, StandardEntriesComeFirstThenTheAppendedOnes) {
    CSampleDlg dlg;
    dlg.m_addMenuEntry = true;
    std::vector<afxtest::MenuEntry> entries;
    afxtest::RunModal(dlg, [&](Driver& d) { entries = d.SystemMenu(); });
    struct Expected {
        const char* text;
        UINT_PTR id;
        bool enabled;
    };
    const std::vector<Expected> expected{
        {"元のサイズに戻す(&R)", SC_RESTORE, false}, {"移動(&M)", SC_MOVE, true},
        {"サイズ変更(&S)", SC_SIZE, false},          {"最小化(&N)", SC_MINIMIZE, true},
        {"最大化(&X)", SC_MAXIMIZE, false},          {"", 0, true},
        {"閉じる(&C)\tAlt+F4", SC_CLOSE, true},      {"", 0, true},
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

TEST_F(SystemMenuTest, EmptyMenuTextAddsNothing) {
    afxtest::ScopedString empty(IDS_SAMPLE_MENU, nullptr);
    CSampleDlg dlg;
    dlg.m_addMenuEntry = true;
    size_t count = 0;
    afxtest::RunModal(dlg, [&](Driver& d) { count = d.SystemMenu().size(); });
    EXPECT_EQ(count, 7u);
}

struct OpenCase {
    friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::function<void(Driver&)> open;
};

class SystemMenuOpenTest : public SystemMenuTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(SystemMenuOpenTest, AccessKeyChoosesTheAppendedEntryAndOpensTheAboutBox) {
    CSampleDlg dlg;
    dlg.m_addMenuEntry = true;
    bool open = false;
    size_t shownEntries = 0;
    bool aboutShown = false;
    std::string aboutText;
    afxtest::WhenShown(IDD_SAMPLE_ABOUT, [&](Driver& about) {
        aboutShown = about.IsVisible();
        aboutText = about.Text(IDC_STATIC);
        about.Key(afxtest::VK_RETURN);
    });
    afxtest::RunModal(dlg, [&](Driver& d) {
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

INSTANTIATE_TEST_SUITE_P(
    Ways, SystemMenuOpenTest,
    ::testing::Values(OpenCase{"AltSpace", [](Driver& d) { d.Key(afxtest::VK_SPACE, afxtest::kAlt); }},
                      OpenCase{"RightClick", [](Driver& d) { d.RightClickBackground(); }}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(SystemMenuTest, CloseEntryCancelsTheDialog) {
    CSampleDlg dlg;
    const INT_PTR result = afxtest::RunModal(dlg, [](Driver& d) {
        d.Key(afxtest::VK_SPACE, afxtest::kAlt);
        d.Key('C');
        d.ProcessEvents();
    });
    EXPECT_EQ(result, IDCANCEL);
    // Alt+Space itself arrives as the keyboard-menu command.
    EXPECT_EQ(dlg.m_log[1], "syscommand " + std::to_string(SC_KEYMENU));
    EXPECT_EQ(dlg.m_log[2], "syscommand " + std::to_string(SC_CLOSE));
    EXPECT_EQ(dlg.m_log[3], "OnCancel");
}

TEST_F(SystemMenuTest, MinimiseEntryMinimisesAndRestoreIsOfferedThen) {
    CSampleDlg dlg;
    bool iconic = false;
    std::vector<afxtest::MenuEntry> entries;
    afxtest::RunModal(dlg, [&](Driver& d) {
        d.Key(afxtest::VK_SPACE, afxtest::kAlt);
        d.Key('N');
        d.ProcessEvents();
        iconic = d.Dialog().IsIconic();
        entries = d.SystemMenu();
    });
    EXPECT_TRUE(iconic);
    ASSERT_FALSE(entries.empty());
    EXPECT_TRUE(entries[0].enabled);    // 元のサイズに戻す
    EXPECT_FALSE(entries[3].enabled);   // 最小化
}

TEST_F(SystemMenuTest, RevertRestoresTheStandardMenu) {
    CSampleDlg dlg;
    dlg.m_addMenuEntry = true;
    size_t count = 0;
    afxtest::RunModal(dlg, [&](Driver& d) {
        EXPECT_EQ(d.Dialog().GetSystemMenu(TRUE), nullptr);
        count = d.SystemMenu().size();
    });
    EXPECT_EQ(count, 7u);
}

}  // namespace
