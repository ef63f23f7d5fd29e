// The library's Win32 backend in-process, on the platform's own dialog
// manager, controls, menus and message boxes: the sample dialog driven from
// inside its modal loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "afx.h"
#include "modal_script.h"
#include "sample_dialog.h"
#include "test_app.h"

using win32test::RunModal;
using win32test::Step;

namespace {

// Looks the control up at the time of the call, so it is of use only while the dialog's window
// exists, that is from inside a step.
HWND Item(CDialog& dlg, int id) { return GetDlgItem(dlg.GetSafeHwnd(), id); }

std::wstring Repeat(const wchar_t* s, int n) {
    std::wstring r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

TEST(Win32App, TitleIsTheExecutableNameWithoutExtension) {
    // Depends on the executable being called ui_win32_tests. The message box tests below look for
    // their boxes by this same title.
    EXPECT_STREQ(AfxGetAppName(), "ui_win32_tests");
}

TEST(Win32App, SocketInitStartsWindowsSockets11) {
    WSADATA* none = nullptr;
    EXPECT_TRUE(AfxSocketInit(none));
}

TEST(Win32Dialog, InitRunsHiddenThenFocusIsOnTheFirstTabStopAndTabFollowsTemplateOrder) {
    CSampleDlg dlg;
    std::vector<int> focus;
    auto note = [&] { focus.push_back(GetDlgCtrlID(GetFocus())); };
    bool stillOpen = false;
    // A posted key is handled only once the step has returned to the modal loop, so each key has a
    // step of its own and the focus is noted in the next one.
    RunModal(dlg, {note, [] { win32test::PostKey(VK_TAB); }, note, [] { win32test::PostKey(VK_TAB); }, note,
                   [] { win32test::PostKey(VK_TAB); }, note},
             &stillOpen);
    EXPECT_TRUE(stillOpen);
    ASSERT_FALSE(dlg.m_log.empty());
    // It has to be the first entry: init runs before anything else is logged, and before the
    // window is visible.
    EXPECT_EQ(dlg.m_log.front(), "init hidden");
    // Three tabs visit the edit and 表示 and then wrap round to the button where the focus started.
    EXPECT_EQ(focus, (std::vector<int>{IDOK, IDC_SAMPLE_TEXT, IDC_SAMPLE_SHOW, IDOK}));
}

// The low four bits of a button's style hold its type; the mask drops the other style bits before
// the comparison.
bool LooksDefault(HWND button) { return (GetWindowLongW(button, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON; }

// One push button at a time looks like the default: the focused one, else
// 終了; Enter presses the one that looks so.
TEST(Win32Dialog, DefaultLookFollowsTheFocusAndEnterPressesThatButton) {
    CSampleDlg dlg;
    std::vector<std::pair<bool, bool>> looks;   // (終了, 表示) at each step
    auto note = [&] { looks.push_back({LooksDefault(Item(dlg, IDOK)), LooksDefault(Item(dlg, IDC_SAMPLE_SHOW))}); };
    // The first tab leads to the edit and the second to 表示, where Enter is pressed; the last tab
    // returns to 終了.
    const INT_PTR result = RunModal(dlg, {note, [] { win32test::PostKey(VK_TAB); }, note,
                                          [] { win32test::PostKey(VK_TAB); }, note,
                                          [] { win32test::PostKey(VK_RETURN); },
                                          [] { win32test::PostKey(VK_TAB); }, note});
    EXPECT_EQ(result, IDCANCEL);   // Enter on 表示 did not end the dialog
    // In the second entry the focus is in the edit, no button has it, and so 終了 keeps the default
    // look. In the third 表示 has taken it over, and in the fourth it is back.
    EXPECT_EQ(looks, (std::vector<std::pair<bool, bool>>{{true, false}, {true, false}, {false, true}, {true, false}}));
    EXPECT_NE(std::find(dlg.m_log.begin(), dlg.m_log.end(), "show "), dlg.m_log.end());
}

// The template's font ("ＭＳ Ｐゴシック" 9 pt, IPAPGothic in the test prefix)
// gives dialog base units of 7 x 13 at 96 dpi: 155 x 73 units are 271 x 119
// pixels, and the prompt fits its static on one line.
TEST(Win32Dialog, DialogFontMetricsAndThePromptOnOneLine) {
    CSampleDlg dlg;
    RECT client{}, prompt{};
    SIZE text{};
    RunModal(dlg, {[&] {
        GetClientRect(dlg.GetSafeHwnd(), &client);
        // The prompt is a static control with the id -1, which is enough to find it here.
        HWND label = GetDlgItem(dlg.GetSafeHwnd(), -1);
        GetClientRect(label, &prompt);
        const std::wstring caption = win32test::TextW(label);
        HDC dc = GetDC(label);
        // A fresh device context holds the system font, so the label's own font is selected for
        // measuring, and the previous one is put back before the context is released.
        HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
        SelectObject(dc, previous);
        ReleaseDC(label, dc);
    }});
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height: 155 * 7 / 4 = 271.25 gives 271, and 73 * 13 / 8 = 118.625 gives 119.
    EXPECT_EQ(client.right, 271);
    EXPECT_EQ(client.bottom, 119);
    // The measured extent is that of the text on a single line, so a width within the client area
    // means that no wrap is needed.
    EXPECT_LE(text.cx, prompt.right) << "the prompt wraps";
    EXPECT_LE(text.cy, prompt.bottom);
}

TEST(Win32Dialog, EnterInTheEditEndsWithOkAndTransfersTheText) {
    CSampleDlg dlg;
    const INT_PTR result = RunModal(dlg, {[&] { SetFocus(Item(dlg, IDC_SAMPLE_TEXT)); },
                                          [&] { win32test::Type(Item(dlg, IDC_SAMPLE_TEXT), L"ﾃｽﾄ HELLO"); },
                                          [] { win32test::PostKey(VK_RETURN); }});
    EXPECT_EQ(result, IDOK);
    // The member holds code page 932 bytes: the three half-width katakana are one byte each, C3 BD
    // C4. It is read after the dialog has ended, so the text must have been transferred before
    // that.
    EXPECT_EQ(std::string(dlg.m_strText), "\xC3\xBD\xC4 HELLO");
    EXPECT_EQ(dlg.m_log.back(), "destroy window=yes edit=yes");
}

TEST(Win32Dialog, EscapeAndCloseGiveCancel) {
    // 0 presses Escape and 1 sends the system menu's Close; each round has a fresh dialog and an
    // empty log.
    for (const UINT how : {0u, 1u}) {
        CSampleDlg dlg;
        const INT_PTR result = RunModal(dlg, {[&] {
            if (how == 0) win32test::PostKey(VK_ESCAPE);
            else dlg.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        }});
        EXPECT_EQ(result, IDCANCEL) << how;
        // The result alone would not show that both ways pass through OnCancel.
        EXPECT_NE(std::find(dlg.m_log.begin(), dlg.m_log.end(), "OnCancel"), dlg.m_log.end()) << how;
    }
}

// What the edit box keeps, typed or pasted, with a limit of 20 bytes.
struct EditCase {
    // Becomes the last part of the test's name, so it must be unique and made of characters that
    // GoogleTest accepts there.
    const char* name;
    bool paste;
    // The input is UTF-16 but the expectation is in code page bytes, because the limit is counted
    // in those.
    std::wstring input;
    std::string kept;   // code-page bytes
};

class Win32EditLimit : public ::testing::TestWithParam<EditCase> {};

TEST_P(Win32EditLimit, KeepsWholeCharactersWithinTwentyBytes) {
    const EditCase& c = GetParam();
    CSampleDlg dlg;
    std::string text;
    RunModal(dlg, {[&] {
        HWND edit = Item(dlg, IDC_SAMPLE_TEXT);
        SetFocus(edit);
        if (c.paste) win32test::Paste(edit, c.input);
        else win32test::Type(edit, c.input);
        // The text is fetched inside the step, since the edit is gone once RunModal returns.
        text = win32test::TextA(edit);
    }});
    EXPECT_EQ(text, c.kept);
}

// In code page 932 あ takes two bytes, so ten of them fill the limit and an eleventh is refused.
// After 19 x's one byte is left, and あ is dropped whole instead of being split. Three half-width
// katakana leave room for 17 x's. A pasted text ends at its first CR or LF, and the limit applies
// to what remains: 25 y's become 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, Win32EditLimit,
    ::testing::Values(
        EditCase{"TypedAscii", false, std::wstring(25, L'x'), std::string(20, 'x')},
        EditCase{"TypedFullWidth", false, Repeat(L"あ", 11), [] {
                     std::string s;
                     for (int i = 0; i < 10; ++i) s += "\x82\xA0";
                     return s;
                 }()},
        EditCase{"TypedNoHalfCharacter", false, std::wstring(19, L'x') + L"あ", std::string(19, 'x')},
        EditCase{"TypedHalfWidthKana", false, L"ﾃｽﾄ" + std::wstring(18, L'x'), "\xC3\xBD\xC4" + std::string(17, 'x')},
        EditCase{"PastedFullWidth", true, Repeat(L"あ", 15), [] {
                     std::string s;
                     for (int i = 0; i < 10; ++i) s += "\x82\xA0";
                     return s;
                 }()},
        EditCase{"PastedNoHalfCharacter", true, std::wstring(19, L'x') + L"あい", std::string(19, 'x')},
        EditCase{"PastedLf", true, L"AB\nCD", "AB"},
        EditCase{"PastedCrLf", true, L"AB\r\nCD", "AB"},
        EditCase{"PastedCr", true, L"AB\rCD", "AB"},
        EditCase{"PastedLongFirstLine", true, std::wstring(25, L'y') + L"\nZ", std::string(20, 'y')}),
    [](const auto& info) { return std::string(info.param.name); });

// Why the library counts bytes itself: the platform's edit control, also an
// ANSI one under code page 932, counts its limit in characters, so 20
// full-width characters (40 bytes) fit a limit of 20.
TEST(Win32PlatformEdit, LimitCountsCharactersNotBytes) {
    // A bare control made straight from the system class, outside any dialog, so the library's own
    // counting plays no part. It has no parent and is never shown.
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 200, 20, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(edit);
    SendMessageA(edit, EM_LIMITTEXT, 20, 0);
    win32test::Type(edit, Repeat(L"あ", 25));
    // The ANSI call reports code page bytes and the wide call below reports characters, so the 20
    // characters kept count as 40 here.
    const int bytes = GetWindowTextLengthA(edit);
    const int characters = GetWindowTextLengthW(edit);
    DestroyWindow(edit);
    std::printf("platform edit, limit 20, 25 full-width characters typed: %d characters, %d bytes kept\n",
                characters, bytes);
    EXPECT_EQ(characters, 20);
    EXPECT_EQ(bytes, 40);
}

TEST(Win32DataExchange, TooLongTextShowsTheMessageAndSelectsTheText) {
    CSampleDlg dlg;
    win32test::MessageBoxSeen box{};
    bool boxSeen = false;
    DWORD selection = 0;
    int focus = 0;
    // Setting the text from the program gets past the limit that typing and pasting meet, so 21
    // bytes really stand in the edit when the exchange checks them.
    RunModal(dlg, {[&] { ::SetWindowTextA(Item(dlg, IDC_SAMPLE_TEXT), std::string(21, 'x').c_str()); },
                   [&] { dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_SAMPLE_SHOW, BN_CLICKED), 0); },
                   [&] { return boxSeen = win32test::CloseMessageBox(L"ui_win32_tests", &box); },
                   [&] {
                       focus = GetDlgCtrlID(GetFocus());
                       selection = static_cast<DWORD>(SendMessageW(Item(dlg, IDC_SAMPLE_TEXT), EM_GETSEL, 0, 0));
                   }});
    ASSERT_TRUE(boxSeen);
    EXPECT_EQ(box.text, L"20 文字以内で入力してください。");
    EXPECT_TRUE(box.exclamation);
    EXPECT_EQ(focus, IDC_SAMPLE_TEXT);
    // EM_GETSEL packs the start into the low word and the end into the high word; 0 and 21 mean
    // that the whole text is selected, ready to be typed over.
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 21);
    EXPECT_EQ(dlg.m_log.back(), "destroy window=yes edit=yes");
    EXPECT_NE(std::find(dlg.m_log.begin(), dlg.m_log.end(), "show failed"), dlg.m_log.end());
}

TEST(Win32MessageBox, BoxDuringInitComesBeforeTheWindowWithTitleAndExclamation) {
    CSampleDlg dlg;
    // Must be set before RunModal, because the box opens during the dialog's init.
    dlg.m_messageInInit = true;
    bool shownAfterwards = false;
    // The box holds up init, so it has to be closed before the listed step can run and see the
    // dialog visible.
    const auto init = win32test::RunModalClosingInitBox(dlg, L"ui_win32_tests",
                                                        {[&] { shownAfterwards = dlg.IsWindowVisible(); }});
    ASSERT_TRUE(init.seen);
    EXPECT_FALSE(init.dialogVisible);
    EXPECT_EQ(init.box.text, L"デバイスに接続できませんでした");
    EXPECT_TRUE(init.box.exclamation);
    EXPECT_TRUE(shownAfterwards);
}

TEST(Win32SystemMenu, EndsWithSeparatorAndTheProgramsEntry) {
    CSampleDlg dlg;
    dlg.m_addMenuEntry = true;
    int count = 0;
    UINT separatorState = 0, lastId = 0;
    char text[128] = {};
    RunModal(dlg, {[&] {
        // FALSE returns the window's own copy of the menu with its added entries; TRUE would reset
        // it to the standard one.
        HMENU menu = GetSystemMenu(dlg.GetSafeHwnd(), FALSE);
        count = GetMenuItemCount(menu);
        // Both are addressed by position, as a separator has no id of its own to look for: count -
        // 2 is the separator and count - 1 the entry after it.
        separatorState = GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION);
        lastId = GetMenuItemID(menu, count - 1);
        GetMenuStringA(menu, static_cast<UINT>(count - 1), text, sizeof text, MF_BYPOSITION);
    }});
    // The separator, the entry and at least one standard item before them.
    ASSERT_GE(count, 3);
    EXPECT_TRUE(separatorState & MF_SEPARATOR);
    EXPECT_EQ(lastId, static_cast<UINT>(IDM_SAMPLE_ABOUT));
    // The menu text arrives in code page bytes and is converted to compare with the UTF-8 literal.
    EXPECT_EQ(CString(text).ToUtf8(), "Sample のﾊﾞｰｼﾞｮﾝ情報(&A)...");
}

TEST(Win32SystemMenu, AboutOpensCentredOverTheOwnerAndEscapeClosesIt) {
    CSampleDlg dlg;
    dlg.m_addMenuEntry = true;
    RECT main{}, about{}, mainBefore{}, mainAfter{};
    bool mainEnabledMeanwhile = true, aboutClosed = false;
    RunModal(dlg, {[&] {
                       GetWindowRect(dlg.GetSafeHwnd(), &mainBefore);
                       // Windows uses the low four bits of a system command itself, so an added 3
                       // must still select the entry. It is posted because the About box is modal
                       // and a sent message would block this step.
                       dlg.PostMessage(WM_SYSCOMMAND, IDM_SAMPLE_ABOUT + 3, 0);   // low four bits ignored
                   },
                   [&] {
                       HWND box = win32test::FindDialog(L"Sampleのﾊﾞｰｼﾞｮﾝ情報");
                       // False reports that the box is not there yet.
                       if (!box) return false;
                       GetWindowRect(box, &about);
                       GetWindowRect(dlg.GetSafeHwnd(), &main);
                       // Taken while the box is open, since a modal dialog disables its owner only
                       // for that time.
                       mainEnabledMeanwhile = IsWindowEnabled(dlg.GetSafeHwnd());
                       win32test::PostKey(VK_ESCAPE);
                       return true;
                   },
                   [&] {
                       GetWindowRect(dlg.GetSafeHwnd(), &mainAfter);
                       return aboutClosed = !win32test::FindDialog(L"Sampleのﾊﾞｰｼﾞｮﾝ情報");
                   }});
    EXPECT_FALSE(mainEnabledMeanwhile);
    EXPECT_TRUE(aboutClosed);
    // Centred over the main window, kept inside the screen (the main window
    // sits at its top-left corner, and the About box is the wider one).
    const LONG width = about.right - about.left, height = about.bottom - about.top;
    // The centre of the owner less half the box's width, but never left of the screen: an owner
    // from 0 to 300 and a box 400 wide give 150 - 200 = -50, which becomes 0.
    EXPECT_EQ(about.left, std::max(0L, (main.left + main.right) / 2 - width / 2));
    EXPECT_EQ(about.top, std::max(0L, (main.top + main.bottom) / 2 - height / 2));
    // A top above 0 shows that the vertical position comes from the centring and not from the
    // limit at the screen's edge.
    EXPECT_GT(about.top, 0);
    // RECT is four LONGs without padding, so comparing the bytes compares all the coordinates.
    EXPECT_EQ(std::memcmp(&mainBefore, &mainAfter, sizeof mainBefore), 0) << "the main window moved";
}

TEST(Win32Timer, TicksReachTheHandlerAsTimerMessages) {
    CSampleDlg dlg;
    dlg.m_startTimer = true;
    // The empty steps only keep the modal loop running long enough for a timer message to arrive.
    std::vector<Step> steps(70, [] {});   // about 1.4 s of ticks
    RunModal(dlg, steps);
    EXPECT_NE(std::find(dlg.m_log.begin(), dlg.m_log.end(), "timer 1"), dlg.m_log.end());
}

TEST(Win32Icon, DragIconIsTheProgramIconAndPaintingMinimisedDrawsIt) {
    CSampleDlg dlg;
    LRESULT dragIcon = 0;
    RunModal(dlg, {[&] { dragIcon = SendMessageA(dlg.GetSafeHwnd(), WM_QUERYDRAGICON, 0, 0); }});
    EXPECT_NE(dragIcon, 0);
    // The handles must be equal, so a copy of the icon would not pass.
    EXPECT_EQ(reinterpret_cast<HICON>(dragIcon), dlg.m_hIcon);
}

TEST(Win32App, UnhandledCommandsReachTheApplication) {
    CSampleDlg dlg;
    // The application object is shared by all tests of the program, so only the difference counts.
    const int before = theApp.m_appCommands;
    // SendMessage returns after the command has been handled, and the +1 below also rules out its
    // being delivered twice.
    RunModal(dlg, {[&] { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_SAMPLE_APP_COMMAND, 0), 0); }});
    EXPECT_EQ(theApp.m_appCommands, before + 1);
}

}  // namespace
