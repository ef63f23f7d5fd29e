// The toolkit side of one window: what every window has (its widget, id,
// style, dialog, timers) and what each kind of window does its own way. One
// class per kind, each in a file of its own: the dialog (qt/dialog_window.h)
// and the controls a template holds (qt/controls.h makes them).
#pragma once

#include <QObject>
#include <QRect>
#include <QWidget>
#include <map>
#include <memory>

#include "afx/wnd.h"

class QTimer;

namespace afx_detail {

class DialogWindow;

class Window {
public:
	Window(CWnd &wnd, QWidget *widget, int id, DWORD style, DialogWindow *parent);
	virtual ~Window();
	Window(const Window &) = delete;
	Window &operator=(const Window &) = delete;

	// The window behind a widget (a control, or a dialog), or nullptr.
	static Window *OfWidget(const QWidget *widget);
	static Window *Of(const CWnd *wnd);

	CWnd &wnd;
	QWidget *const widget;
	const int id;
	const DWORD style;
	DialogWindow *const parent; // nullptr for a dialog
	// Queued calls and signal connections live on this object, so they end
	// with the window.
	QObject context;
	std::map<UINT_PTR, std::unique_ptr<QTimer>> timers;

	virtual DialogWindow *AsDialog() { return nullptr; }
	const DialogWindow *AsDialog() const { return const_cast<Window *>(this)->AsDialog(); }
	virtual bool IsPushButton() const { return false; }
	// Whether the window can take the focus at all.
	virtual bool TakesFocus() const { return true; }

	// The window text in code page 932 (a window without text ignores it).
	virtual void SetText(LPCTSTR text);
	virtual CString Text() const;
	// The messages of a kind of control (EM_LIMITTEXT, EM_SETSEL, BM_CLICK);
	// others get 0.
	virtual LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam);
	// A control: its rectangle on the screen and its place in the dialog's
	// client area; a dialog: its frame rectangle on the screen for both.
	virtual QRect ScreenRect() const;
	virtual void Move(int x, int y, int width, int height);
	// Puts the control at rect (dialog pixels), as its template says.
	virtual void Place(const QRect &rect);

	void PostToWindow(UINT message, WPARAM wParam, LPARAM lParam);

	// Makes window the one of wnd (nullptr: none).
	static void Attach(CWnd &wnd, Window *window);
	// Removes a dialog's window and its controls (after WM_DESTROY was sent).
	static void Destroy(CWnd &wnd);
};

} // namespace afx_detail
