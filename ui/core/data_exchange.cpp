/*
 * DDX_Text moves one control's text and leaves its id in the exchange object; DDV_MaxChars works
 * on that remembered id, so it must directly follow the transfer of the same control. A failed
 * check tells the user and then throws, which skips the rest of DoDataExchange.
 */
#include <string>

#include "afx/dialog.h"
#include "afx/winapp.h"
#include "core/data_exchange_failure.h"

CDataExchange::CDataExchange(CWnd *pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

CWnd *CDataExchange::PrepareCtrl(int nIDC)
{
	m_idLastControl = nIDC;
	m_bEditLastControl = FALSE;
	return m_pDlgWnd->GetDlgItem(nIDC);
}

CWnd *CDataExchange::PrepareEditCtrl(int nIDC)
{
	CWnd *control = PrepareCtrl(nIDC);
	// Set after PrepareCtrl, which clears the flag.
	m_bEditLastControl = TRUE;
	return control;
}

void CDataExchange::Fail()
{
	if (CWnd *control = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
		control->SetFocus();
		if (m_bEditLastControl)
			control->SendMessage(EM_SETSEL, 0, -1);
	}
	throw afx_detail::DataExchangeFailure();
}

void DDX_Text(CDataExchange *pDX, int nIDC, CString &value)
{
	CWnd *control = pDX->PrepareEditCtrl(nIDC);
	if (!control)
		return;
	if (pDX->m_bSaveAndValidate)
		control->GetWindowText(value);
	else
		control->SetWindowText(value);
}

void DDV_MaxChars(CDataExchange *pDX, const CString &value, int nChars)
{
	if (pDX->m_bSaveAndValidate) {
		// A length of exactly nChars passes.
		if (value.GetLength() <= nChars)
			return;
		std::string prompt = "%1 文字以内で入力してください。";
		prompt.replace(prompt.find("%1"), 2, std::to_string(nChars));
		AfxMessageBox(CString::FromUtf8(prompt.c_str()), MB_ICONEXCLAMATION);
		// Does not return, so the limit below is set only when loading the controls.
		pDX->Fail();
	}
	if (pDX->m_bEditLastControl) {
		if (CWnd *control = pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl))
			control->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars));
	}
}
