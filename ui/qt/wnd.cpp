// CWnd: message routing and the window services over the toolkit window.
#include <QApplication>
#include <QTimer>

#include "afx/dc.h"
#include "afx/winapp.h"
#include "afx/wnd.h"
#include "core/modal_stack.h"
#include "qt/dialog_window.h"
#include "qt/icon.h"
#include "qt/system_menu.h"
#include "qt/text.h"

using afx_detail::DialogWindow;
using afx_detail::Window;

CWnd::CWnd() = default;

// Takes the window away without sending WM_DESTROY or calling PostNcDestroy; after DestroyWindow
// there is nothing left to do.
CWnd::~CWnd() { Window::Destroy(*this); }

// The handle must come from Window::Attach and its window must still exist, since the cast cannot
// check either.
CWnd *CWnd::FromHandle(HWND hWnd) { return hWnd ? &reinterpret_cast<Window *>(hWnd)->wnd : nullptr; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
	// A stack, because a handler may send further messages; when they return, the outer message is
	// on top again. The object has to outlive its handler, as m_current is used once more
	// afterwards.
	m_current.push_back({message, wParam, lParam});
	const LRESULT result = WindowProc(message, wParam, lParam);
	m_current.pop_back();
	return result;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
	if (!m_pWindow)
		return FALSE;
	m_pWindow->PostToWindow(message, wParam, lParam);
	return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
	Window *window = m_pWindow;
	switch (message) {
	case WM_SYSCOMMAND:
		// The low four bits of a system command are reserved for the system and must be masked
		// before comparing: 0xF012 becomes 0xF010, which is SC_MOVE.
		if (DialogWindow *dialog = DialogWindow::Of(this))
			dialog->SystemCommand(static_cast<UINT>(wParam & 0xFFF0), lParam);
		return 0;
	case WM_CLOSE: DestroyWindow(); return 0;
	case WM_SETICON: {
		// Slot 1 holds the big icon and slot 0 the small one; a value other than ICON_BIG counts
		// as small.
		const size_t which = wParam == ICON_BIG ? 1 : 0;
		HICON previous = m_icons[which];
		m_icons[which] = reinterpret_cast<HICON>(lParam);
		if (window) {
			// setWindowIcon replaces the whole icon, so it is rebuilt from both slots; otherwise
			// setting one size would lose the other.
			QIcon icon;
			if (m_icons[1])
				icon.addPixmap(m_icons[1]->big);
			if (m_icons[0])
				icon.addPixmap(m_icons[0]->small);
			window->widget->setWindowIcon(icon);
		}
		return reinterpret_cast<LRESULT>(previous);
	}
	case WM_ICONERASEBKGND:
		// Paints the dialog's background colour under the icon. The answer is 1 even when there
		// was nothing to paint on.
		if (CDC *dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam)); dc && window) {
			CRect client;
			GetClientRect(&client);
			const QColor background = window->widget->palette().color(QPalette::Window);
			dc->FillSolidRect(&client, RGB(background.red(), background.green(), background.blue()));
		}
		return 1;
	case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(m_icons[1]);
	case WM_SETTEXT: SetWindowText(reinterpret_cast<LPCTSTR>(lParam)); return TRUE;
	case WM_GETTEXTLENGTH: return GetWindowTextLength();
	case EM_LIMITTEXT:
	case EM_SETSEL:
	case BM_CLICK: return window ? window->ControlMessage(message, wParam, lParam) : 0;
	default: return 0;
	}
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::DestroyWindow()
{
	if (!DialogWindow::Of(this))
		return FALSE;
	// The order matters: WM_DESTROY is handled while the window and its controls still exist, and
	// PostNcDestroy runs when they are gone.
	SendMessage(WM_DESTROY);
	Window::Destroy(*this);
	PostNcDestroy();
	return TRUE;
}

CWnd *CWnd::GetDlgItem(int nID) const
{
	const DialogWindow *dialog = DialogWindow::Of(this);
	return dialog ? dialog->FindControl(nID) : nullptr;
}
int CWnd::GetDlgCtrlID() const { return m_pWindow ? m_pWindow->id : 0; }
CWnd *CWnd::GetParent() const { return m_pWindow && m_pWindow->parent ? &m_pWindow->parent->wnd : nullptr; }

void CWnd::SetWindowText(LPCTSTR lpszString)
{
	if (m_pWindow)
		m_pWindow->SetText(lpszString);
}

void CWnd::GetWindowText(CString &rString) const { rString = m_pWindow ? m_pWindow->Text() : CString(); }

CWnd *CWnd::SetFocus()
{
	// Read before the focus moves, because the caller gets the former holder, or nullptr if no
	// window of ours had it.
	CWnd *previous = GetFocus();
	if (!m_pWindow)
		return previous;
	QWidget *widget = m_pWindow->widget;
	// A control's dialog is its parent; a dialog has no parent and stands for itself.
	DialogWindow *dialog = m_pWindow->parent ? m_pWindow->parent : m_pWindow->AsDialog();
	// A widget that is not visible yet cannot take the focus at once, so the wish is left with the
	// dialog. A later call before it is shown replaces the earlier one.
	if (widget->isVisible())
		widget->setFocus(Qt::OtherFocusReason);
	else if (dialog)
		dialog->pendingFocus = widget;
	return previous;
}

CWnd *CWnd::GetFocus()
{
	Window *window = Window::OfWidget(QApplication::focusWidget());
	return window ? &window->wnd : nullptr;
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
	if (!m_pWindow)
		return FALSE;
	// The result is the former state, not success: TRUE means the window was disabled before the
	// call.
	const BOOL wasDisabled = !m_pWindow->widget->isEnabled();
	m_pWindow->widget->setEnabled(bEnable);
	return wasDisabled;
}

// A window below a modal dialog counts as disabled even though its widget is still enabled.
BOOL CWnd::IsWindowEnabled() const { return m_pWindow && m_pWindow->widget->isEnabled() && !afx_detail::IsBelowModal(this); }

BOOL CWnd::ShowWindow(int nCmdShow)
{
	if (!m_pWindow)
		return FALSE;
	QWidget *widget = m_pWindow->widget;
	const BOOL wasVisible = widget->isVisible();
	switch (nCmdShow) {
	case SW_HIDE: widget->hide(); break;
	case SW_MINIMIZE:
	case SW_SHOWMINIMIZED: widget->showMinimized(); break;
	case SW_RESTORE: widget->showNormal(); break;
	default: widget->show(); break;
	}
	return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return m_pWindow && m_pWindow->widget->isVisible(); }
BOOL CWnd::IsIconic() const { return m_pWindow && m_pWindow->widget->isMinimized(); }

void CWnd::GetClientRect(LPRECT lpRect) const
{
	*lpRect = RECT{0, 0, 0, 0};
	if (m_pWindow)
		*lpRect = RECT{0, 0, m_pWindow->widget->width(), m_pWindow->widget->height()};
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
	*lpRect = RECT{0, 0, 0, 0};
	if (!m_pWindow)
		return;
	// The far edges come from the size, because QRect::right() and bottom() lie one pixel short:
	// left 10 and width 100 give 110, where right() would give 109.
	const QRect r = m_pWindow->ScreenRect();
	*lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
	if (!m_pWindow)
		return;
	m_pWindow->Move(x, y, nWidth, nHeight);
	if (bRepaint)
		m_pWindow->widget->update();
}

void CWnd::Invalidate(BOOL)
{
	if (m_pWindow)
		m_pWindow->widget->update();
}

void CWnd::UpdateWindow()
{
	// repaint() paints before it returns, while the update() used by Invalidate only queues a
	// paint.
	if (m_pWindow)
		m_pWindow->widget->repaint();
}

HICON CWnd::GetIcon(BOOL bBigIcon) const { return m_icons[bBigIcon ? 1 : 0]; }

CMenu *CWnd::GetSystemMenu(BOOL bRevert)
{
	DialogWindow *dialog = DialogWindow::Of(this);
	if (!dialog || !(dialog->style & WS_SYSMENU))
		return nullptr;
	// A reset returns no menu, so the program has to call again with FALSE to get one to change.
	if (bRevert) {
		afx_detail::ResetSystemMenu(dialog->systemMenu);
		return nullptr;
	}
	// m_systemMenu is only a wrapper: what the program changes through it changes the dialog's own
	// menu. Window::Destroy clears the handle.
	m_systemMenu.m_hMenu = &dialog->systemMenu;
	return &m_systemMenu;
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC)
{
	if (!m_pWindow)
		return 0;
	// The lookup makes an empty slot for a new id. For an id already in use the existing timer is
	// restarted with the new interval, without a second connection that would double its ticks.
	auto &timer = m_pWindow->timers[nIDEvent];
	if (!timer) {
		// A child of the window's context: a timer stopped from its own tick
		// is deleted later, and at the latest with the window.
		timer = std::make_unique<QTimer>(&m_pWindow->context);
		// Qt's default coarse timers may be off by about five percent of the interval.
		timer->setTimerType(Qt::PreciseTimer);
		QObject::connect(timer.get(), &QTimer::timeout, &m_pWindow->context,
		                 [this, nIDEvent] { SendMessage(WM_TIMER, nIDEvent); });
	}
	timer->start(static_cast<int>(nElapse));
	return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
	if (!m_pWindow)
		return FALSE;
	const auto found = m_pWindow->timers.find(nIDEvent);
	if (found == m_pWindow->timers.end())
		return FALSE;
	// The tick that asks to stop may still be on the stack: delete later.
	found->second->stop();
	// Ownership is released before the entry is erased, since erasing a filled unique_ptr would
	// delete the timer at once. With the entry gone, a later SetTimer for this id makes a new
	// timer.
	found->second.release()->deleteLater();
	m_pWindow->timers.erase(found);
	return TRUE;
}
