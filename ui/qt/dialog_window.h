// A dialog's window: its top-level widget with the controls of its
// template, the keys of the dialog manager, the default button, the modal
// loop, painting and the system menu.
#pragma once

#include <QMargins>
#include <QPointer>
#include <memory>
#include <vector>

#include "afx_resources.h"
#include "qt/menu.h"
#include "qt/window.h"

class QEventLoop;
class QMenu;
class QPainter;

namespace afx_detail {

class DialogWindow : public Window {
public:
	DialogWindow(CWnd &wnd, QWidget *widget, DWORD style);

	// The dialog window of wnd, nullptr if wnd has none (or is a control).
	static DialogWindow *Of(const CWnd *wnd);

	std::vector<std::unique_ptr<CWnd>> controls; // template order
	QEventLoop *modalLoop = nullptr;
	QPointer<QWidget> pendingFocus;
	QPointer<QMenu> openMenu;
	HMENU__ systemMenu;          // handed out by GetSystemMenu
	QPainter *painter = nullptr; // set while handling a paint event
	UINT defaultId = IDOK;
	int eventDepth = 0; // inside one of the widget's events

	DialogWindow *AsDialog() override { return this; }
	void SetText(LPCTSTR text) override;
	CString Text() const override;
	QRect ScreenRect() const override;
	void Move(int x, int y, int width, int height) override;

	CWnd *FindControl(int nID) const;
	// Opens the system menu at a global position.
	void OpenSystemMenu(const QPoint &globalPos);
	// Runs the dialog's system command (the default handling of WM_SYSCOMMAND).
	void SystemCommand(UINT command, LPARAM lParam);
	// The push button with the default look while focus has the focus: a
	// focused push button, else the default button (nullptr if neither).
	Window *DefaultLook(QWidget *focus) const;
	// Gives that button the default look and takes it from the others.
	void ShowDefaultLook(QWidget *focus);
	// Enter pressed at target: the button with the default look, else the
	// default command.
	void PressEnter(QWidget *target);
	void ApplyPendingFocus();
	// The frame the window manager draws around a dialog (none before it is
	// shown, or without a window manager).
	QMargins FrameMargins() const;
	// Centres the dialog, before it is shown, over owner (the work area if
	// owner is nullptr, hidden or minimised), inside the work area.
	void CentreOver(const DialogWindow *owner);

	// Builds dialog's window from its template, hidden; controls in template order.
	static void Create(CWnd &dialog, const afxres::Dialog &tpl, CWnd *owner);
	// Removes the window and its controls (after WM_DESTROY was sent).
	static void Destroy(CWnd &wnd);
};

} // namespace afx_detail
