// CWnd: a window (dialog or control) and the routing of its messages.
#pragma once

#include <vector>

#include "afx/menu.h"
#include "afx/msgmap.h"
#include "afx/rect.h"
#include "afx/string.h"
#include "afx/types.h"

namespace afx_detail {
class Window;
struct Access;
} // namespace afx_detail

class CWnd : public CCmdTarget {
public:
	CWnd();
	~CWnd() override;

	HWND m_hWnd = nullptr; // non-null while the window exists
	HWND GetSafeHwnd() const { return m_hWnd; }
	// The CWnd of a window handle, or nullptr.
	static CWnd *FromHandle(HWND hWnd);

	// Runs the message through this window's message map and default handling
	// at once; the handler's result.
	LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
	// Queues the message for the window's thread; FALSE if there is no window.
	BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

	// The control with id nID of this dialog, or nullptr. Edits are CEdit,
	// buttons CButton, static texts and icons CStatic.
	CWnd *GetDlgItem(int nID) const;
	int GetDlgCtrlID() const;
	CWnd *GetParent() const;

	// Window text in code page 932.
	void SetWindowText(LPCTSTR lpszString);
	void GetWindowText(CString &rString) const;
	int GetWindowTextLength() const; // in bytes

	CWnd *SetFocus(); // the previous focus window
	static CWnd *GetFocus();
	BOOL EnableWindow(BOOL bEnable = TRUE);
	BOOL IsWindowEnabled() const;
	BOOL ShowWindow(int nCmdShow);
	BOOL IsWindowVisible() const;
	BOOL IsIconic() const; // minimised
	void GetClientRect(LPRECT lpRect) const;
	// Screen coordinates; a dialog's rectangle includes its frame.
	void GetWindowRect(LPRECT lpRect) const;
	// A dialog: its window rectangle (frame included) on the screen; a
	// control: its rectangle in the dialog's client area.
	void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
	void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
	void Invalidate(BOOL bErase = TRUE);
	void UpdateWindow();

	// WM_SETICON: sets the big or small window icon; returns the previous one.
	HICON SetIcon(HICON hIcon, BOOL bBigIcon);
	HICON GetIcon(BOOL bBigIcon) const;

	// bRevert FALSE: the window's system menu (owned by the window) for
	// changes; TRUE: resets it to the standard entries and returns nullptr.
	CMenu *GetSystemMenu(BOOL bRevert);

	// Window timer nIDEvent every nElapse ms; ticks arrive as WM_TIMER with
	// wParam = nIDEvent (lpfnTimer must be nullptr). Setting an id again
	// restarts it. Returns nIDEvent, 0 if there is no window.
	UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
	BOOL KillTimer(UINT_PTR nIDEvent);

	// Sends WM_DESTROY, then removes the window with its controls. FALSE for
	// a control (controls go with their dialog) or when there is no window.
	virtual BOOL DestroyWindow();

protected:
	// Message entry point: the message map first, then DefWindowProc.
	virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
	// Default handling of messages no handler took (or passed on).
	virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
	// WM_COMMAND: map of this window, then the application's; TRUE if handled.
	virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
	// Called after the window is gone.
	virtual void PostNcDestroy();
	// Default handling of the message being handled right now.
	LRESULT Default();

	afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
	afx_msg void OnPaint();
	afx_msg HCURSOR OnQueryDragIcon();
	afx_msg void OnTimer(UINT_PTR nIDEvent);
	afx_msg void OnDestroy();
	afx_msg void OnClose();

	DECLARE_MESSAGE_MAP()

private:
	struct CurrentMessage {
		UINT message;
		WPARAM wParam;
		LPARAM lParam;
	};
	std::vector<CurrentMessage> m_current; // messages being handled, innermost last
	afx_detail::Window *m_pWindow = nullptr;
	CMenu m_systemMenu;
	HICON m_icons[2] = {nullptr, nullptr}; // ICON_SMALL, ICON_BIG

	friend class afx_detail::Window;
	friend struct afx_detail::Access;
};

// Control wrappers handed out by GetDlgItem.
class CEdit : public CWnd {
public:
	void LimitText(int nChars);        // limit in code-page bytes; 0 = none
	void SetSel(int nStart, int nEnd); // character positions; (0, -1) = all
};

class CButton : public CWnd {
public:
	void Click() { SendMessage(BM_CLICK); }
};

class CStatic : public CWnd {};
