/*
 * A thread timer started before DoModal is dispatched by whatever message loop runs; its callback
 * calls at most one step per tick and, when the list is used up, cancels the dialog. The callbacks
 * get no pointer of ours, so the current run and the box watch are reached through file-level
 * pointers to stack objects, which are set before the timer starts and restored or cleared after
 * it is killed. The other helpers serve the steps: they feed input to controls, read window text
 * and find or close dialogs. Call them on the dialogs' thread, since focus, timers and the window
 * search are per thread.
 */
#include "modal_script.h"

#include <cstring>

namespace win32test {
namespace {

struct Run {
    CDialog* dialog;
    std::vector<Step> steps;
    size_t next = 0;
    int retries = 0;
    bool stillOpen = false;
};

Run* g_run = nullptr;
constexpr int kMaxRetries = 250;   // of 20 ms ticks

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    Run* run = g_run;
    // Ticks that come while the window is missing or still hidden use up no step and no retry.
    if (!run || !run->dialog->GetSafeHwnd() || !run->dialog->IsWindowVisible()) return;
    if (run->next < run->steps.size()) {
        // A step may open a nested loop (a message box, the About box): the
        // ticks inside it go on with the next steps.
        const Step step = run->steps[run->next];
        // Only a false result counts as a retry, so a step that stays false is given up at its
        // 251st call.
        const bool done = step() || ++run->retries > kMaxRetries;
        if (done) {
            ++run->next;
            run->retries = 0;
        }
        return;
    }
    run->stillOpen = true;
    run->dialog->EndDialog(IDCANCEL);
}

}  // namespace

INT_PTR RunModal(CDialog& dialog, std::vector<Step> steps, bool* stillOpen) {
    Run run{&dialog, std::move(steps)};
    // A step may itself call RunModal: the inner run takes over g_run, and the outer one gets it
    // back afterwards.
    Run* outer = g_run;
    g_run = &run;
    // Without a window the requested id is ignored; only the returned id can kill this timer.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
    const INT_PTR result = dialog.DoModal();
    KillTimer(nullptr, timer);
    g_run = outer;
    if (stillOpen) *stillOpen = run.stillOpen;
    return result;
}

void Type(HWND edit, const std::wstring& text) {
    // Sent, not posted: the edit has handled each UTF-16 unit before the next, and a surrogate
    // pair goes as two messages.
    for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 1);
}

void Paste(HWND edit, const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    // The terminating null is part of the format: "ab" takes 3 units, 6 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    // On success the system owns the memory, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    SendMessageW(edit, WM_CHAR, 0x16, 1);   // Ctrl+V
}

void PostKey(UINT vk) {
    HWND target = GetFocus();
    PostMessageW(target, WM_KEYDOWN, vk, 1);
    // Bits 30 and 31 say that the key was down and is now released; the low word is the repeat
    // count.
    PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
}

std::string TextA(HWND window) {
    // Room for the terminator, which the resize then drops: 5 characters get a buffer of 6 and end
    // as 5.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring TextW(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

HWND FocusWindow() { return GetFocus(); }

namespace {

struct Search {
    const std::wstring* caption;
    HWND found;
};

BOOL CALLBACK Visit(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    wchar_t className[16] = {};
    GetClassNameW(hwnd, className, 16);
    // #32770 is the window class of all standard dialogs, message boxes included, so the caption
    // has to tell them apart.
    if (IsWindowVisible(hwnd) && std::wstring(className) == L"#32770" && TextW(hwnd) == *search->caption) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindDialog(const std::wstring& caption) {
    Search search{&caption, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool CloseMessageBox(const std::wstring& caption, MessageBoxSeen* seen) {
    HWND box = FindDialog(caption);
    // A message box has its text in static 0xFFFF and an icon static when
    // it shows one.
    if (!box || !GetDlgItem(box, 0xFFFF)) return false;
    if (seen) {
        seen->caption = TextW(box);
        seen->text = TextW(GetDlgItem(box, 0xFFFF));
        const LRESULT exclamation = reinterpret_cast<LRESULT>(LoadIconW(nullptr, MAKEINTRESOURCEW(32515)));
        seen->exclamation = false;
        for (const int id : {0x14, 0x440}) {   // the icon static: Windows', Wine's
            if (HWND icon = GetDlgItem(box, id)) seen->exclamation |= SendMessageW(icon, STM_GETICON, 0, 0) == exclamation;
        }
    }
    // Posted, so the box is still up when this returns and closes once its own loop runs.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return true;
}

namespace {

struct InitBoxWatch {
    CDialog* dialog;
    const std::wstring* caption;
    BoxBeforeWindow result;
};

InitBoxWatch* g_watch = nullptr;

void CALLBACK WatchTick(HWND, UINT, UINT_PTR, DWORD) {
    InitBoxWatch* watch = g_watch;
    if (!watch || watch->result.seen || !FindDialog(*watch->caption)) return;
    // Read before the box is closed, while it still holds up the dialog's initialisation.
    watch->result.dialogVisible = watch->dialog->IsWindowVisible();
    watch->result.seen = CloseMessageBox(*watch->caption, &watch->result.box);
}

}  // namespace

BoxBeforeWindow RunModalClosingInitBox(CDialog& dialog, const std::wstring& caption, std::vector<Step> steps) {
    InitBoxWatch watch{&dialog, &caption, {}};
    g_watch = &watch;
    // Its own timer: the box's loop runs inside OnInitDialog, before the
    // steps of RunModal start.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, WatchTick);
    RunModal(dialog, std::move(steps));
    KillTimer(nullptr, timer);
    g_watch = nullptr;
    return watch.result;
}

}  // namespace win32test
