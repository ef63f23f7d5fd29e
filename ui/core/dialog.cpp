// CDialog: what every platform's dialogs share: the standard commands, the
// data exchange between controls and members, the state EndDialog leaves
// and the choice of a dialog's owner.
#include "afx/dialog.h"
#include "afx/winapp.h"
#include "core/data_exchange_failure.h"
#include "core/dialog_state.h"
#include "core/modal_stack.h"
#include "core/platform.h"

namespace afx_detail {

struct Access {
	static void Begin(CDialog &dialog)
	{
		dialog.m_bEnded = false;
		dialog.m_nModalResult = -1;
	}
	static void End(CDialog &dialog, int result)
	{
		dialog.m_nModalResult = result;
		dialog.m_bEnded = true;
	}
	static bool Ended(const CDialog &dialog) { return dialog.m_bEnded; }
	static int Result(const CDialog &dialog) { return dialog.m_nModalResult; }
};

void BeginModalState(CDialog &dialog) { Access::Begin(dialog); }
bool HasEnded(const CDialog &dialog) { return Access::Ended(dialog); }
int ModalResult(const CDialog &dialog) { return Access::Result(dialog); }

CWnd *OwnerOf(CDialog &dialog)
{
	// A parent that has no window yet is not kept: ActiveOwnerWindow chooses in its place.
	CWnd *owner = dialog.m_pParentWnd;
	if (!owner) {
		CWinApp *app = AfxGetApp();
		owner = app && app->m_pMainWnd != &dialog ? app->m_pMainWnd : nullptr;
	}
	if (!owner || !owner->GetSafeHwnd())
		owner = ActiveOwnerWindow();
	// The search can come back with this very dialog, and a window cannot own itself.
	return owner && owner != &dialog ? owner : nullptr;
}

} // namespace afx_detail

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd *pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
	CDataExchange dx(this, bSaveAndValidate);
	try {
		DoDataExchange(&dx);
	} catch (const afx_detail::DataExchangeFailure &) {
		// Members filled before the failing check keep their new values; nothing is rolled back.
		return FALSE;
	}
	return TRUE;
}

BOOL CDialog::OnInitDialog()
{
	// An override that skips this base call opens with its controls not filled from the members.
	UpdateData(FALSE);
	return TRUE;
}

void CDialog::OnOK()
{
	// A failed validation leaves the dialog open for correction.
	if (!UpdateData(TRUE))
		return;
	EndDialog(IDOK);
}

void CDialog::EndDialog(int nResult)
{
	// Recorded before the loop is told to exit, so the result also stands when no loop is running
	// yet.
	afx_detail::Access::End(*this, nResult);
	afx_detail::ExitModalLoop(*this, nResult);
}

// No UpdateData here: cancelling leaves the members as they were.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// With nothing to exchange, UpdateData succeeds.
void CDialog::DoDataExchange(CDataExchange *) {}

void CDialog::GotoDlgCtrl(CWnd *pWndCtrl)
{
	if (pWndCtrl)
		pWndCtrl->SetFocus();
}
