// Orbelin's dialogs in-process on the Win32 backend, on the platform's own
// dialog manager, against the recording Brantor.dll: the board connection,
// the two lines, the system menu and the About box, as on Linux.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "about_dlg.h"
#include "modal_script.h"
#include "orbelin_dlg.h"
#include "recorder.h"

using brantor_double::Op;
using win32test::RunModal;

namespace {

constexpr uint32_t kHandle = brantor_double::Recorder::kDefaultHandle;

brantor_double::Recorder& recorder() { return brantor_double::Recorder::Instance(); }

// Looks at the operation, code and first parameter only. Length and data are not compared, so text
// writes need checks of their own.
bool IsUserCommand(const brantor_double::Call& call, uint32_t code, uint32_t param) {
    return call.op == Op::ATFUserCommand && call.code == code && call.param1 == param;
}

// A module file where the search finds it (the current directory).
class OrbelinWin32Test : public ::testing::Test {
protected:
    // The process id in the directory name keeps test programs that run at the same time apart.
    // The recorder is one object for the whole process, so calls left by an earlier test are
    // dropped first.
    void SetUp() override {
        recorder().Reset();
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        m_dir = std::string(temp) + "orbelin-win32-test-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(m_dir.c_str(), nullptr);
        if (FILE* f = std::fopen((m_dir + "\\Quasel.atf").c_str(), "wb")) {
            std::fputs("module", f);
            std::fclose(f);
        }
        SetCurrentDirectoryA(m_dir.c_str());
    }
    void TearDown() override {
        recorder().Reset();
        // Windows does not remove a directory that is a process's current one, nor one that still
        // holds files, so the test leaves it and deletes the module file first.
        SetCurrentDirectoryA("C:\\");
        DeleteFileA((m_dir + "\\Quasel.atf").c_str());
        RemoveDirectoryA(m_dir.c_str());
    }
    static HWND Item(CDialog& dlg, int id) { return GetDlgItem(dlg.GetSafeHwnd(), id); }

    std::string m_dir;
};

TEST_F(OrbelinWin32Test, ConnectsThenTicksThenReleasesTheBoardOnClose) {
    COrbelinDlg dlg;
    // The application object outlives this local dialog, so the pointer is cleared again after the
    // run.
    AfxGetApp()->m_pMainWnd = &dlg;
    std::vector<Op> atInit;
    bool ticked = false;
    // The first step copies the calls made during initialisation, before a clock tick can add
    // more. The second returns false until a tick has been recorded.
    RunModal(dlg, {[&] { atInit = recorder().Ops(); },
                   [&] {
                       // The first clock write, about a second later: HOME, then 20 characters.
                       const auto puts = recorder().CallsOf(Op::ATFUserCommand);
                       return ticked = std::any_of(puts.begin(), puts.end(), [](const auto& c) {
                           return c.code == 7 && c.length == 20;
                       });
                   }});
    AfxGetApp()->m_pMainWnd = nullptr;
    const std::vector<Op> connect{Op::Open, Op::Initialize, Op::ATFDownload, Op::ATFUserCommand,
                                  Op::ATFUserCommand, Op::ATFUserCommand};
    EXPECT_EQ(atInit, connect);
    const auto& calls = recorder().Calls();
    // Six connect calls plus the two of closing make 8. It is an ASSERT because the fixed indexes
    // and size() - 2 below would otherwise read outside the vector.
    ASSERT_GE(calls.size(), 8u);
    EXPECT_EQ(calls[0].handle, 0u) << "board 0 is opened";
    EXPECT_TRUE(IsUserCommand(calls[3], 6, 0));
    EXPECT_TRUE(IsUserCommand(calls[4], 4, 0x01));
    EXPECT_TRUE(IsUserCommand(calls[5], 4, 0x0C));
    EXPECT_TRUE(ticked);
    // Index 6 is the first call after the six of connecting, so this also shows that nothing comes
    // between them and the clock's HOME.
    EXPECT_TRUE(IsUserCommand(calls[6], 4, 0x02));
    // Closing: detach, then close, once, and nothing after.
    EXPECT_EQ(calls[calls.size() - 2].op, Op::ATFSetCommand);
    EXPECT_EQ(calls.back().op, Op::Close);
    EXPECT_EQ(calls.back().handle, kHandle);
    EXPECT_EQ(recorder().CallsOf(Op::Close).size(), 1u);
}

TEST_F(OrbelinWin32Test, DisplayPutsTheTypedBytesOnLineTwo) {
    COrbelinDlg dlg;
    std::size_t before = 0;
    RunModal(dlg, {[&] {
                       HWND edit = Item(dlg, IDC_TEXT);
                       SetFocus(edit);
                       win32test::Type(edit, L"ﾃｽﾄ HELLO");
                       // Taken after typing and just before the click, so that calls from
                       // connecting are left out. BM_CLICK is sent, not posted, so the button's
                       // handler has run when the step ends.
                       before = recorder().Calls().size();
                       SendMessageW(Item(dlg, IDC_DISPLAY), BM_CLICK, 0, 0);
                   }});
    const auto& calls = recorder().Calls();
    std::vector<brantor_double::Call> display;
    // The clock may tick between the click and the close, so its HOME and its 20-character writes
    // are skipped. The typed text is 9 bytes long and cannot be mistaken for one; a 20-byte text
    // would be filtered out too.
    for (std::size_t i = before; i < calls.size(); ++i)
        if (calls[i].op == Op::ATFUserCommand && !(calls[i].code == 4 && calls[i].param1 == 0x02) &&
            !(calls[i].code == 7 && calls[i].length == 20))
            display.push_back(calls[i]);
    ASSERT_GE(display.size(), 2u);
    EXPECT_TRUE(IsUserCommand(display[0], 4, 0xC0));
    EXPECT_EQ(display[1].code, 7u);
    // Half-width katakana take one byte each in code page 932: ﾃ is C3, ｽ is BD, ﾄ is C4. The
    // board gets these bytes, not UTF-8.
    EXPECT_EQ(std::string(display[1].data.begin(), display[1].data.end()), "\xC3\xBD\xC4 HELLO");
    EXPECT_EQ(std::string(dlg.m_strText), "\xC3\xBD\xC4 HELLO");
}

TEST_F(OrbelinWin32Test, NoBoardShowsTheMessageBeforeTheWindowAndMakesNoFurtherCall) {
    // Makes the open fail, as handle 0 means no board. It must be set before the dialog runs,
    // since connecting is part of its initialisation.
    recorder().SetOpenHandle(0);
    COrbelinDlg dlg;
    const auto init = win32test::RunModalClosingInitBox(
        dlg, L"orbelin_win32_tests", {[&] { SendMessageW(Item(dlg, IDC_DISPLAY), BM_CLICK, 0, 0); }});
    ASSERT_TRUE(init.seen);
    EXPECT_FALSE(init.dialogVisible);
    EXPECT_EQ(init.box.text, L"デバイスに接続できませんでした");
    EXPECT_TRUE(init.box.exclamation);
    // Checked after the click on the display button and after closing, so neither of them may call
    // the board without a handle.
    EXPECT_EQ(recorder().Ops(), std::vector<Op>{Op::Open});
}

TEST_F(OrbelinWin32Test, SystemMenuEndsWithTheAboutEntryWhichOpensTheAboutBox) {
    COrbelinDlg dlg;
    AfxGetApp()->m_pMainWnd = &dlg;
    int count = 0;
    UINT separator = 0, lastId = 0;
    char text[128] = {};
    bool aboutOpened = false, aboutClosed = false;
    RunModal(dlg, {[&] {
                       // FALSE asks for the window's own menu with the added entries; TRUE would
                       // put the standard menu back.
                       HMENU menu = GetSystemMenu(dlg.GetSafeHwnd(), FALSE);
                       count = GetMenuItemCount(menu);
                       separator = GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION);
                       lastId = GetMenuItemID(menu, count - 1);
                       GetMenuStringA(menu, static_cast<UINT>(count - 1), text, sizeof text, MF_BYPOSITION);
                       // Posted so that this step can return: a sent message would not come back
                       // until the modal About box had closed. The low four bits of a system
                       // command belong to Windows, so the added 0x1 checks that the dialog
                       // ignores them.
                       dlg.PostMessage(WM_SYSCOMMAND, IDM_ABOUTBOX | 0x1, 0);
                   },
                   [&] {
                       HWND box = win32test::FindDialog(L"Orbelinのﾊﾞｰｼﾞｮﾝ情報");
                       // False means the box is not up yet; Esc is posted only once it has been
                       // found.
                       if (!box) return false;
                       aboutOpened = true;
                       win32test::PostKey(VK_ESCAPE);
                       return true;
                   },
                   [&] { return aboutClosed = !win32test::FindDialog(L"Orbelinのﾊﾞｰｼﾞｮﾝ情報"); }});
    AfxGetApp()->m_pMainWnd = nullptr;
    // At least one standard entry, the separator and the About entry. This also catches the -1
    // that GetMenuItemCount gives on failure.
    ASSERT_GE(count, 3);
    EXPECT_TRUE(separator & MF_SEPARATOR);
    EXPECT_EQ(lastId, static_cast<UINT>(IDM_ABOUTBOX));
    // GetMenuStringA gives the text in the ANSI code page, so it is converted before it is
    // compared with the UTF-8 literal.
    EXPECT_EQ(CString(text).ToUtf8(), "Orbelin のﾊﾞｰｼﾞｮﾝ情報(&A)...");
    EXPECT_TRUE(aboutOpened);
    EXPECT_TRUE(aboutClosed);
}

}  // namespace
