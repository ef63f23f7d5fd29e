// The test seam's driver over the platform's dialog manager: keys go to the
// focused control as posted messages and then run through a loop that does
// what the dialog manager's does (IsDialogMessage first), so a step is
// handled whole before the next one.
#include <windows.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

#include "afxtest.h"
#include "testing/modal_scripts.h"
#include "win32/window.h"

namespace afxtest {
namespace {

std::string Utf8(const std::wstring &wide)
{
	if (wide.empty())
		return std::string();
	// The length is passed explicitly, so no terminating null is counted: one wide "é" measures 2
	// bytes.
	const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
	std::string text(static_cast<size_t>(n), '\0');
	WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n, nullptr, nullptr);
	return text;
}

std::wstring Wide(const char *utf8)
{
	// Length -1 makes the count include the terminating null, which the resize below drops: "ab"
	// measures 3 and ends as 2. A failed conversion gives 0, and the one-element buffer then
	// shrinks to an empty string.
	const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
	std::wstring wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
	MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), n);
	wide.resize(wide.size() - 1);
	return wide;
}

std::wstring TextOf(HWND window)
{
	// One more than the length leaves room for the null; the resize then keeps what was really
	// copied, since the reported length may be larger than the text.
	std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
	text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
	return text;
}

HWND HwndOf(const CDialog &dialog)
{
	HWND hwnd = dialog.GetSafeHwnd();
	// Stops here because a message posted to a null window would go to the thread's queue instead
	// of failing.
	if (!hwnd)
		throw std::logic_error("the dialog has no window");
	return hwnd;
}

HWND Item(const CDialog &dialog, int nID)
{
	HWND item = GetDlgItem(HwndOf(dialog), nID);
	if (!item)
		throw std::invalid_argument("no control with that id");
	return item;
}

// What the dialog manager's loop does with every message, until none waits.
void Pump()
{
	MSG message;
	while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
		HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
		// IsDialogMessage has already translated and dispatched what it accepts, so going on would
		// handle the message twice. Thread messages have no window and skip this test.
		if (root && IsDialogMessageA(root, &message))
			continue;
		TranslateMessage(&message);
		DispatchMessageA(&message);
	}
}

// The modifier keys held down while what they modify is handled.
class HeldModifiers {
public:
	explicit HeldModifiers(UINT modifiers)
	{
		// Posted key messages do not change the thread's key state, so handlers asking for Shift
		// or Ctrl would see them up. The high bit, 0x80, marks a key as down; the other keys keep
		// their saved state.
		GetKeyboardState(m_saved);
		BYTE state[256];
		std::memcpy(state, m_saved, sizeof state);
		if (modifiers & kShift)
			state[VK_SHIFT] |= 0x80;
		if (modifiers & kCtrl)
			state[VK_CONTROL] |= 0x80;
		if (modifiers & kAlt)
			state[VK_MENU] |= 0x80;
		SetKeyboardState(state);
	}
	~HeldModifiers() { SetKeyboardState(m_saved); }
	// A copy would restore the saved state a second time, at the end of its own scope.
	HeldModifiers(const HeldModifiers &) = delete;
	HeldModifiers &operator=(const HeldModifiers &) = delete;

private:
	BYTE m_saved[256];
};

HWND KeyTarget(const CDialog &dialog)
{
	// Focus may lie in a window other than m_dialog, which then gets the keys; the dialog is the
	// target only when no window of this thread has focus.
	HWND focus = GetFocus();
	return focus ? focus : HwndOf(dialog);
}

} // namespace

std::shared_ptr<void> StartSessionToolkit() { return nullptr; }

void Driver::Key(UINT vk, UINT modifiers)
{
	HWND target = KeyTarget(m_dialog);
	const bool alt = (modifiers & kAlt) != 0;
	// The low word is a repeat count of 1. KF_ALTDOWN (0x2000) shifted by 16 becomes bit 29, the
	// Alt flag; the key-up below adds bits 30 and 31, for a key that was down and is being
	// released.
	const LPARAM flags = 1 | (alt ? KF_ALTDOWN << 16 : 0);
	HeldModifiers held(modifiers);
	PostMessageA(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, flags);
	PostMessageA(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, flags | static_cast<LPARAM>(0xC0000000u));
	// Must run while held is alive, since the posted keys are handled only here.
	Pump();
}

void Driver::Type(const char *utf8)
{
	for (const wchar_t c : Wide(utf8)) {
		// Sent straight to the control, so the dialog manager does not take the character as a
		// mnemonic. The target is looked up for each UTF-16 unit because handling one may move the
		// focus.
		SendMessageW(KeyTarget(m_dialog), WM_CHAR, c, 1);
		Pump();
	}
}

void Driver::Paste(const char *utf8)
{
	const std::wstring text = Wide(utf8);
	if (!OpenClipboard(nullptr))
		throw std::runtime_error("the clipboard cannot be opened");
	EmptyClipboard();
	// Counts the terminating null that CF_UNICODETEXT needs: "abc" takes (3 + 1) * 2 = 8 bytes.
	const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
	HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
	std::memcpy(GlobalLock(memory), text.c_str(), bytes);
	GlobalUnlock(memory);
	// Once this succeeds the system owns the memory, so it is not freed here.
	SetClipboardData(CF_UNICODETEXT, memory);
	CloseClipboard();
	SendMessageW(KeyTarget(m_dialog), WM_CHAR, 0x16, 1); // Ctrl+V
	Pump();
}

// A click reaches the button only where the mouse's would: not while it or
// its dialog is disabled (a dialog is, while another runs modally over it).
void Driver::Click(int nID)
{
	HWND button = Item(m_dialog, nID);
	if (IsWindowEnabled(button) && IsWindowEnabled(GetAncestor(button, GA_ROOT)))
		SendMessageA(button, BM_CLICK, 0, 0);
	Pump();
}

void Driver::CloseButton()
{
	PostMessageA(HwndOf(m_dialog), WM_SYSCOMMAND, SC_CLOSE, 0);
	Pump();
}

int Driver::FocusId() const
{
	HWND focus = GetFocus();
	// Only a direct child of the dialog counts; focus inside a control's own child window gives 0,
	// as does no focus.
	return focus && GetParent(focus) == m_dialog.GetSafeHwnd() ? GetDlgCtrlID(focus) : 0;
}

std::vector<int> Driver::DefaultLookIds() const
{
	std::vector<int> ids;
	for (HWND child = GetWindow(HwndOf(m_dialog), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
		char className[16] = {};
		GetClassNameA(child, className, sizeof className);
		const LONG style = GetWindowLongA(child, GWL_STYLE);
		// The button type is a number, not a set of flags, so it is masked and compared whole:
		// BS_AUTOCHECKBOX (3) also contains the bit of BS_DEFPUSHBUTTON (1).
		if (lstrcmpiA(className, "Button") == 0 && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
			ids.push_back(GetDlgCtrlID(child));
	}
	return ids;
}

std::string Driver::SelectedText(int nID) const
{
	HWND item = GetDlgItem(HwndOf(m_dialog), nID);
	if (!item)
		return "";
	DWORD start = 0, end = 0;
	SendMessageW(item, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
	const std::wstring text = TextOf(item);
	// The end is exclusive: 1 to 3 in "abcd" gives "bc". A control that does not answer EM_GETSEL
	// leaves both at 0 and yields an empty text.
	if (start >= end || start >= text.size())
		return "";
	return Utf8(text.substr(start, end - start));
}

bool Driver::IsVisible() const { return m_dialog.GetSafeHwnd() && IsWindowVisible(m_dialog.GetSafeHwnd()); }

void Driver::SetClientSize(int w, int h)
{
	HWND hwnd = HwndOf(m_dialog);
	// Treated as the client area and grown by the frame, so left and top may turn negative: with
	// 3-pixel sides, a width of 200 becomes -3 to 203, hence 206 below.
	RECT frame{0, 0, w, h};
	AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), FALSE,
	                   static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)));
	SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
	             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
	Pump();
}

CRect Driver::ControlRect(int nID) const
{
	HWND item = GetDlgItem(HwndOf(m_dialog), nID);
	if (!item)
		return CRect();
	RECT r;
	GetWindowRect(item, &r);
	// Maps the rectangle as two points, from screen to the dialog's client coordinates.
	MapWindowPoints(nullptr, m_dialog.GetSafeHwnd(), reinterpret_cast<POINT *>(&r), 2);
	return CRect(r.left, r.top, r.right, r.bottom);
}

BaseUnits Driver::DialogBaseUnits() const
{
	// A base unit is 4 horizontal or 8 vertical dialog units, so mapping this rectangle leaves the
	// base units in right and bottom.
	RECT units{0, 0, 4, 8};
	MapDialogRect(HwndOf(m_dialog), &units);
	return BaseUnits{units.right, units.bottom};
}

// The platform's timers are not precise: they tick on its coarse clock.
std::vector<TimerInfo> Driver::Timers() const
{
	std::vector<TimerInfo> timers;
	if (const afx_detail::Window *window = afx_detail::Window::Of(&m_dialog)) {
		for (const auto &[id, interval] : window->timers)
			timers.push_back({id, interval, false});
	}
	return timers;
}

bool Driver::FireTimer(UINT_PTR id)
{
	const afx_detail::Window *window = afx_detail::Window::Of(&m_dialog);
	if (!window || window->timers.find(id) == window->timers.end())
		return false;
	// Sent at once, without waiting for the interval; an id not in the window's list is refused
	// above.
	m_dialog.SendMessage(WM_TIMER, id);
	return true;
}

std::vector<MenuEntry> Driver::SystemMenu() const
{
	std::vector<MenuEntry> entries;
	// FALSE gets the window's current menu; TRUE would reset it and lose changes made to it.
	HMENU menu = GetSystemMenu(HwndOf(m_dialog), FALSE);
	const int count = menu ? GetMenuItemCount(menu) : 0;
	for (int i = 0; i < count; ++i) {
		const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
		if (state & MF_SEPARATOR) {
			entries.push_back({"", 0, true, true});
			continue;
		}
		wchar_t text[256] = {};
		GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
		entries.push_back({Utf8(text), GetMenuItemID(menu, i), false, !(state & (MF_GRAYED | MF_DISABLED))});
	}
	return entries;
}

void Driver::ProcessEvents() { Pump(); }

bool Driver::RunEventsUntil(const std::function<bool()> &done, int timeoutMs)
{
	const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	while (!done() && std::chrono::steady_clock::now() < end) {
		// Waits at most 20 ms, so a condition that changes without a message is still checked
		// again. The final done() also catches one met during the last round.
		MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
		Pump();
	}
	return done();
}

} // namespace afxtest
