// Runs a dialog modally on the real dialog manager and drives it from
// inside its modal loop: each step runs on a thread timer tick of its own,
// so that what a step posts (keys, commands) is handled before the next one.
// Message boxes are the platform's; a step can read and close them.
#ifndef TESTS_UI_WIN32_MODAL_SCRIPT_H
#define TESTS_UI_WIN32_MODAL_SCRIPT_H

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "afx.h"

namespace win32test {

// One step: a void callable runs once; a bool callable runs on every tick
// until it returns true (waiting for something to come up), 5 s at most.
class Step {
public:
    template <class F>
    Step(F f) {
        if constexpr (std::is_same_v<decltype(f()), bool>) m_run = f;
        else m_run = [f] { f(); return true; };
    }
    bool operator()() const { return m_run(); }

private:
    std::function<bool()> m_run;
};

// DoModal with the steps run one by one once the loop runs; a dialog still
// open after the last step ends with IDCANCEL (stillOpen says so).
INT_PTR RunModal(CDialog& dialog, std::vector<Step> steps, bool* stillOpen = nullptr);

// Typed characters as the keyboard gives them (WM_CHAR, UTF-16).
void Type(HWND edit, const std::wstring& text);
// Text through the clipboard and the paste command (Ctrl+V).
void Paste(HWND edit, const std::wstring& text);
// A key through the dialog manager's loop (posted to the focus window).
void PostKey(UINT vk);

std::string TextA(HWND window);           // code-page bytes
std::wstring TextW(HWND window);
HWND FocusWindow();
// The visible top-level dialog window of this thread with that caption.
HWND FindDialog(const std::wstring& caption);

// A message box of the platform that is up right now.
struct MessageBoxSeen {
    std::wstring caption;
    std::wstring text;
    bool exclamation;   // shows the exclamation icon
};
// The open message box (caption given), read and closed with OK; false if none.
bool CloseMessageBox(const std::wstring& caption, MessageBoxSeen* seen);

// What came up while a dialog initialised (before its window shows).
struct BoxBeforeWindow {
    bool seen = false;            // a box with the caption came up
    bool dialogVisible = true;    // the dialog's window was visible meanwhile
    MessageBoxSeen box{};
};
// RunModal, closing the first message box captioned caption (read first)
// that comes up while the dialog initialises.
BoxBeforeWindow RunModalClosingInitBox(CDialog& dialog, const std::wstring& caption, std::vector<Step> steps);

}  // namespace win32test

#endif
