// CDialog over the platform's dialog manager: the template comes from the
// program's resources, DialogBoxParamA runs the modal loop, the keyboard
// (Tab, Enter, Esc, Alt+Space) and the default button are the platform's.
#include <cstring>

#include "afx/dialog.h"
#include "afx/winapp.h"
#include "core/dialog_state.h"
#include "core/hooks.h"
#include "core/modal_stack.h"
#include "core/placement.h"
#include "core/platform.h"
#include "win32/window.h"

using afx_detail::Window;

namespace {

// Tells a test seam's observer once the dialog is shown and its modal loop
// runs: a timer's tick comes only when the loop has nothing else to do, that
// is after the dialog manager has shown a dialog whose template is hidden.
const UINT_PTR kShownTimer = 0xAF3A1;

void CALLBACK ShownTick(HWND hwnd, UINT, UINT_PTR, DWORD)
{
	if (!IsWindowVisible(hwnd))
		return;
	KillTimer(hwnd, kShownTimer);
	if (auto *dialog = dynamic_cast<CDialog *>(Window::Find(hwnd)))
		afx_detail::NotifyModalShown(*dialog);
}

// The style of dialog template id (DIALOG or DIALOGEX); 0 if there is none.
DWORD TemplateStyle(UINT id)
{
	HMODULE module = GetModuleHandleA(nullptr);
	HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_DIALOG));
	if (!resource || SizeofResource(module, resource) < 16)
		return 0;
	const auto *data = static_cast<const BYTE *>(LockResource(LoadResource(module, resource)));
	if (!data)
		return 0;
	WORD version, signature;
	std::memcpy(&version, data, 2);
	std::memcpy(&signature, data + 2, 2);
	DWORD style;
	std::memcpy(&style, data + (version == 1 && signature == 0xFFFF ? 12 : 0), 4);
	return style;
}

void CentreOverOwner(HWND hwnd)
{
	RECT window;
	GetWindowRect(hwnd, &window);
	HWND owner = GetWindow(hwnd, GW_OWNER);
	MONITORINFO monitor{};
	monitor.cbSize = sizeof monitor;
	GetMonitorInfoA(MonitorFromWindow(owner ? owner : hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
	RECT ownerRect;
	const RECT *over = nullptr;
	if (owner && IsWindowVisible(owner) && !IsIconic(owner) && GetWindowRect(owner, &ownerRect))
		over = &ownerRect;
	const RECT placed = afx_detail::CentredWindowRect(window, over, monitor.rcWork);
	SetWindowPos(hwnd, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

struct Creation {
	CDialog *dialog;
	DWORD templateStyle;
};

// The dialog manager calls this first for every message; only
// WM_INITDIALOG is the library's here: from then on the dialog's messages
// go through its message map (Window::Procedure) in front of this.
INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
	if (message != WM_INITDIALOG)
		return FALSE;
	const auto *creation = reinterpret_cast<const Creation *>(lParam);
	CDialog &dialog = *creation->dialog;
	Window::AttachDialog(dialog, hwnd);
	afx_detail::PushModal(&dialog);
	RECT before;
	GetWindowRect(hwnd, &before);
	const BOOL focusFirst = dialog.OnInitDialog();
	if (!afx_detail::HasEnded(dialog) && IsWindow(hwnd)) {
		RECT after;
		GetWindowRect(hwnd, &after);
		const bool moved = std::memcmp(&before, &after, sizeof before) != 0;
		if (!(creation->templateStyle & WS_CHILD) && afx_detail::OpensCentred(creation->templateStyle, moved))
			CentreOverOwner(hwnd);
		if (afx_detail::HasModalObserver())
			SetTimer(hwnd, kShownTimer, 1, ShownTick);
	}
	return focusFirst;
}

} // namespace

INT_PTR CDialog::DoModal()
{
	if (m_hWnd)
		return -1;
	afx_detail::BeginModalState(*this);
	Creation creation{this, TemplateStyle(m_nIDTemplate)};
	CWnd *owner = afx_detail::OwnerOf(*this);
	const INT_PTR result =
	    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nIDTemplate), owner ? owner->GetSafeHwnd() : nullptr,
	                    DialogProc, reinterpret_cast<LPARAM>(&creation));
	afx_detail::PopModal(this);
	if (result == -1)
		return -1;
	return afx_detail::HasEnded(*this) ? afx_detail::ModalResult(*this) : result;
}

void afx_detail::ExitModalLoop(CDialog &dialog, int result)
{
	if (dialog.m_hWnd)
		::EndDialog(dialog.m_hWnd, result);
}

void CDialog::NextDlgCtrl() const
{
	if (m_hWnd)
		::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, FALSE);
}

void CDialog::PrevDlgCtrl() const
{
	if (m_hWnd)
		::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, FALSE);
}

UINT CDialog::GetDefID() const
{
	if (!m_hWnd)
		return IDOK;
	const LRESULT id = ::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0);
	return HIWORD(id) == DC_HASDEFID ? LOWORD(id) : IDOK;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
	return CWnd::DefWindowProc(message, wParam, lParam);
}
