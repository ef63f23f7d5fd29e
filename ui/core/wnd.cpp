// CWnd: message routing through the message maps, and the services every
// platform gives the same way.
#include "afx/winapp.h"
#include "afx/wnd.h"

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
	// Commands are matched by control id and notification code, which OnCommand unpacks; the other
	// messages are looked up with both as 0.
	if (message == WM_COMMAND) {
		if (OnCommand(wParam, lParam))
			return 0;
		return DefWindowProc(message, wParam, lParam);
	}
	if (const AFX_MSGMAP_ENTRY *entry = FindMessageEntry(message, 0, 0))
		return entry->pfn(this, wParam, lParam);
	return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
	// wParam 0x00000001 gives id 1 (IDOK) and code 0 (BN_CLICKED).
	const UINT nID = LOWORD(wParam);
	const int nCode = HIWORD(wParam);
	if (OnCmdMsg(nID, nCode))
		return TRUE;
	CWinApp *app = AfxGetApp();
	// Commands a window without a parent leaves unhandled go on to the application object; a child
	// window's stop here.
	return !GetParent() && app && app->OnCmdMsg(nID, nCode);
}

LRESULT CWnd::Default()
{
	if (m_current.empty())
		return 0;
	// Copied, so the values hold even if nested messages change the stack during the call.
	const CurrentMessage current = m_current.back();
	return DefWindowProc(current.message, current.wParam, current.lParam);
}

void CWnd::OnSysCommand(UINT nID, LPARAM lParam) { DefWindowProc(WM_SYSCOMMAND, nID, lParam); }
void CWnd::OnPaint() { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(DefWindowProc(WM_QUERYDRAGICON, 0, 0)); }
// Default() resends the message being handled with its original parameters, so a changed timer id
// passed here has no effect.
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { DefWindowProc(WM_CLOSE, 0, 0); }

int CWnd::GetWindowTextLength() const
{
	CString text;
	GetWindowText(text);
	return text.GetLength();
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
	// Turns corners into a size: {10, 20, 110, 70} moves to 10, 20 with width 100 and height 50.
	MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
	return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

void CEdit::LimitText(int nChars) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars)); }
void CEdit::SetSel(int nStart, int nEnd) { SendMessage(EM_SETSEL, static_cast<WPARAM>(nStart), nEnd); }
