/*
 * Ties platform windows to CWnd objects through one map from handles, which the Window constructor
 * fills and its destructor clears. AttachDialog puts Procedure in front of a dialog's own window
 * procedure, and Procedure passes messages to the CWnd found in the map. Control objects are made
 * on first request and live until their dialog is detached or their child window is replaced.
 */
#include "win32/window.h"

#include <unordered_map>

#include "afx/dialog.h"
#include "win32/byte_limit_edit.h"

namespace afx_detail {
namespace {

// One user-interface thread: a plain map from handles to their CWnd.
std::unordered_map<HWND, CWnd *> &Handles()
{
	static std::unordered_map<HWND, CWnd *> handles;
	return handles;
}

bool HasClass(HWND hwnd, const char *name)
{
	char className[32] = {};
	GetClassNameA(hwnd, className, sizeof className);
	return lstrcmpiA(className, name) == 0;
}

std::unique_ptr<CWnd> ControlObject(HWND hwnd)
{
	if (HasClass(hwnd, "Edit"))
		return std::make_unique<CEdit>();
	if (HasClass(hwnd, "Button"))
		return std::make_unique<CButton>();
	return std::make_unique<CStatic>();
}

BOOL CALLBACK InstallOnEdit(HWND child, LPARAM)
{
	if (HasClass(child, "Edit"))
		InstallByteLimit(child);
	return TRUE;
}

} // namespace

Window::Window(CWnd &w, HWND h, Window *p) : wnd(w), hwnd(h), parent(p)
{
	Handles()[hwnd] = &wnd;
	wnd.m_pWindow = this;
	wnd.m_hWnd = hwnd;
}

Window::~Window()
{
	Handles().erase(hwnd);
	wnd.m_pWindow = nullptr;
	wnd.m_hWnd = nullptr;
}

CWnd *Window::Find(HWND hwnd)
{
	if (!hwnd)
		return nullptr;
	const auto found = Handles().find(hwnd);
	if (found != Handles().end())
		return found->second;
	if (!(GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD))
		return nullptr;
	const auto owner = Handles().find(GetParent(hwnd));
	if (owner == Handles().end() || !owner->second->m_pWindow)
		return nullptr;
	CWnd *control = owner->second->m_pWindow->Control(GetDlgCtrlID(hwnd));
	// GetDlgItem finds the first child with an id, so a sibling sharing that id gets nullptr
	// rather than the wrong object.
	return control && control->m_hWnd == hwnd ? control : nullptr;
}

CWnd *Window::Control(int nID)
{
	HWND child = GetDlgItem(hwnd, nID);
	if (!child)
		return nullptr;
	auto &control = m_controls[nID];
	if (control && control->m_hWnd == child)
		return control.get();
	// The id now belongs to a new child window. The old control object ends here, and with it
	// pointers handed out earlier.
	if (control)
		delete control->m_pWindow;
	control = ControlObject(child);
	// Owned through the control's m_pWindow, which the constructor sets; Control and Detach delete
	// it.
	new Window(*control, child, this);
	return control.get();
}

void Window::AttachDialog(CWnd &dialog, HWND hwnd)
{
	// Must come before the procedure is swapped, since Procedure finds the dialog in the map.
	auto *window = new Window(dialog, hwnd, nullptr);
	window->original =
	    reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::Procedure)));
	EnumChildWindows(hwnd, InstallOnEdit, 0);
}

void Window::Detach(CWnd &wnd)
{
	Window *window = Of(&wnd);
	if (!window)
		return;
	if (window->original && IsWindow(window->hwnd))
		SetWindowLongPtrA(window->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(window->original));
	// Each control loses its Window first, so ~CWnd finds none when clear destroys the objects.
	for (auto &entry : window->m_controls)
		delete entry.second->m_pWindow;
	window->m_controls.clear();
	delete window;
}

// Every message of a library dialog: through its message map (handlers,
// then the default handling of the dialog manager's own procedure).
LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
	const auto found = Handles().find(hwnd);
	if (found == Handles().end())
		return DefWindowProcA(hwnd, message, wParam, lParam);
	CWnd &wnd = *found->second;
	if (message == WM_NCDESTROY) {
		// Copied because Detach deletes the Window. PostNcDestroy runs last, as an override may
		// delete the object.
		const WNDPROC original = wnd.m_pWindow->original;
		const LRESULT result = CallWindowProcA(original, hwnd, message, wParam, lParam);
		Detach(wnd);
		wnd.PostNcDestroy();
		return result;
	}
	// A handler can send its dialog another message, so current messages form a stack and the pop
	// uncovers the outer one.
	wnd.m_current.push_back({message, wParam, lParam});
	const LRESULT result = wnd.WindowProc(message, wParam, lParam);
	wnd.m_current.pop_back();
	return result;
}

} // namespace afx_detail
