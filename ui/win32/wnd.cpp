// CWnd over a platform window handle.
#include <string>

#include "afx/winapp.h"
#include "afx/wnd.h"
#include "win32/window.h"

using afx_detail::Window;

CWnd::CWnd() = default;

CWnd::~CWnd()
{
	Window *window = Window::Of(this);
	if (!window)
		return;
	// A dialog object that goes while its window is still there takes the
	// window with it, without handlers (the object is half gone).
	const HWND hwnd = m_hWnd;
	const bool dialog = window->original != nullptr;
	Window::Detach(*this);
	if (dialog && IsWindow(hwnd))
		::DestroyWindow(hwnd);
}

CWnd *CWnd::FromHandle(HWND hWnd) { return Window::Find(hWnd); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
	return m_hWnd ? ::SendMessageA(m_hWnd, message, wParam, lParam) : 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
	return m_hWnd ? ::PostMessageA(m_hWnd, message, wParam, lParam) : FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
	if (!m_hWnd)
		return 0;
	const Window *window = Window::Of(this);
	if (window && window->original)
		return CallWindowProcA(window->original, m_hWnd, message, wParam, lParam);
	return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::DestroyWindow()
{
	const Window *window = Window::Of(this);
	if (!window || !window->original)
		return FALSE;
	return ::DestroyWindow(m_hWnd);
}

CWnd *CWnd::GetDlgItem(int nID) const
{
	Window *window = Window::Of(this);
	return window ? window->Control(nID) : nullptr;
}

int CWnd::GetDlgCtrlID() const { return m_hWnd ? ::GetDlgCtrlID(m_hWnd) : 0; }

// Only a child window has a parent here; a dialog's owner is not one.
CWnd *CWnd::GetParent() const
{
	const Window *window = Window::Of(this);
	return window && window->parent ? &window->parent->wnd : nullptr;
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
	if (m_hWnd)
		::SetWindowTextA(m_hWnd, lpszString ? lpszString : "");
}

void CWnd::GetWindowText(CString &rString) const
{
	rString.Empty();
	if (!m_hWnd)
		return;
	const int length = ::GetWindowTextLengthA(m_hWnd);
	std::string text(static_cast<size_t>(length) + 1, '\0');
	const int got = ::GetWindowTextA(m_hWnd, text.data(), length + 1);
	rString = CString(text.data(), got > 0 ? got : 0);
}

// Focus moved to a control of a dialog goes through the dialog manager, so
// that the default button's look follows it.
CWnd *CWnd::SetFocus()
{
	CWnd *previous = GetFocus();
	if (!m_hWnd)
		return previous;
	const Window *window = Window::Of(this);
	if (window && window->parent)
		::SendMessageA(window->parent->hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWnd), TRUE);
	else
		::SetFocus(m_hWnd);
	return previous;
}

CWnd *CWnd::GetFocus() { return Window::Find(::GetFocus()); }

BOOL CWnd::EnableWindow(BOOL bEnable) { return m_hWnd ? ::EnableWindow(m_hWnd, bEnable) : FALSE; }
BOOL CWnd::IsWindowEnabled() const { return m_hWnd && ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int nCmdShow) { return m_hWnd ? ::ShowWindow(m_hWnd, nCmdShow) : FALSE; }
BOOL CWnd::IsWindowVisible() const { return m_hWnd && ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return m_hWnd && ::IsIconic(m_hWnd); }

void CWnd::GetClientRect(LPRECT lpRect) const
{
	*lpRect = RECT{0, 0, 0, 0};
	if (m_hWnd)
		::GetClientRect(m_hWnd, lpRect);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
	*lpRect = RECT{0, 0, 0, 0};
	if (m_hWnd)
		::GetWindowRect(m_hWnd, lpRect);
}

// Screen coordinates for a dialog (its frame rectangle), the parent's client
// area for a control: what the platform's MoveWindow takes.
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
	if (m_hWnd)
		::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::Invalidate(BOOL bErase)
{
	if (m_hWnd)
		::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::UpdateWindow()
{
	if (m_hWnd)
		::UpdateWindow(m_hWnd);
}

HICON CWnd::GetIcon(BOOL bBigIcon) const
{
	return m_hWnd ? reinterpret_cast<HICON>(::SendMessageA(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0)) : nullptr;
}

CMenu *CWnd::GetSystemMenu(BOOL bRevert)
{
	if (!m_hWnd)
		return nullptr;
	const HMENU menu = ::GetSystemMenu(m_hWnd, bRevert);
	if (bRevert || !menu)
		return nullptr;
	m_systemMenu.m_hMenu = menu;
	return &m_systemMenu;
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
	if (!m_hWnd)
		return 0;
	const UINT_PTR id = ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
	if (id && m_pWindow)
		m_pWindow->timers[id] = nElapse;
	return id;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
	if (!m_hWnd)
		return FALSE;
	if (m_pWindow)
		m_pWindow->timers.erase(nIDEvent);
	return ::KillTimer(m_hWnd, nIDEvent);
}
