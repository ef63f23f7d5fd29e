// The library's side of one platform window: the CWnd of a window handle,
// the dialog procedure the library puts in front of the dialog manager's,
// and the control objects GetDlgItem hands out.
#pragma once

#include <map>
#include <memory>

#include "afx/wnd.h"

namespace afx_detail {

class Window {
public:
	Window(CWnd &wnd, HWND hwnd, Window *parent);
	~Window();
	Window(const Window &) = delete;
	Window &operator=(const Window &) = delete;

	static Window *Of(const CWnd *wnd) { return wnd ? wnd->m_pWindow : nullptr; }
	// The CWnd of a handle: a dialog of the library, or a control of one
	// (its control object made on first use); nullptr for other windows.
	static CWnd *Find(HWND hwnd);

	CWnd &wnd;
	const HWND hwnd;
	Window *const parent;
	// The window procedure the library's replaced (dialogs only).
	WNDPROC original = nullptr;

	// Dialog only: control objects by id, made as they are asked for.
	CWnd *Control(int nID);
	// The window's running timers (id -> interval in ms), for the test seam.
	std::map<UINT_PTR, UINT> timers;

	// Makes dialog the CWnd of hwnd and routes its messages through the
	// message maps (before anything else than WM_INITDIALOG reaches it).
	static void AttachDialog(CWnd &dialog, HWND hwnd);
	// Undoes it as the window goes (WM_NCDESTROY), its controls with it.
	static void Detach(CWnd &wnd);

private:
	static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
	std::map<int, std::unique_ptr<CWnd>> m_controls;
};

} // namespace afx_detail
