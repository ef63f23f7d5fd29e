/*
 * Links a CWnd, its Window and the Qt widget so that each can be reached from the others, and
 * supplies the behaviour that kinds of window share unless they override it. The widget carries
 * its Window in a dynamic property, and Attach stores the Window in the CWnd.
 */
#include "qt/window.h"

#include <QTimer>
#include <QVariant>

#include "qt/dialog_window.h"

namespace afx_detail {
namespace {

const char kWindowProperty[] = "afxWindow";

} // namespace

Window::Window(CWnd &w, QWidget *qw, int i, DWORD s, DialogWindow *p) : wnd(w), widget(qw), id(i), style(s), parent(p)
{
	widget->setProperty(kWindowProperty, QVariant::fromValue(static_cast<void *>(this)));
}

// The widget must still exist here. Once the property is cleared, OfWidget gives nullptr for it
// and not a dangling pointer.
Window::~Window() { widget->setProperty(kWindowProperty, QVariant()); }

Window *Window::OfWidget(const QWidget *widget)
{
	if (!widget)
		return nullptr;
	return static_cast<Window *>(widget->property(kWindowProperty).value<void *>());
}

Window *Window::Of(const CWnd *wnd) { return wnd ? wnd->m_pWindow : nullptr; }

void Window::Attach(CWnd &wnd, Window *window)
{
	wnd.m_pWindow = window;
	// The handle is the Window's own address, which CWnd::FromHandle casts back.
	wnd.m_hWnd = reinterpret_cast<HWND>(window);
}

void Window::SetText(LPCTSTR) {}
CString Window::Text() const { return CString(); }
LRESULT Window::ControlMessage(UINT, WPARAM, LPARAM) { return 0; }

QRect Window::ScreenRect() const { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }
void Window::Move(int x, int y, int width, int height) { widget->setGeometry(x, y, width, height); }
void Window::Place(const QRect &rect) { widget->setGeometry(rect); }

void Window::PostToWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
	CWnd *target = &wnd;
	QMetaObject::invokeMethod(
	    &context, [target, message, wParam, lParam] { target->SendMessage(message, wParam, lParam); }, Qt::QueuedConnection);
}

void Window::Destroy(CWnd &wnd)
{
	// Controls live exactly as long as their dialog and go with it.
	Window *window = Of(&wnd);
	if (!window || !window->AsDialog())
		return;
	DialogWindow::Destroy(wnd);
	// GetSystemMenu pointed this handle at a menu inside the dialog's window, which is now gone.
	wnd.m_systemMenu.m_hMenu = nullptr;
}

} // namespace afx_detail
