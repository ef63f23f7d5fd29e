// CDialog: a modal dialog built from a dialog template, with data exchange.
#pragma once

#include "afx/string.h"
#include "afx/types.h"
#include "afx/wnd.h"

class CDataExchange;

class CDialog : public CWnd {
public:
	// nIDTemplate: a registered dialog template. pParentWnd nullptr: the
	// application's main window (if any, and not this dialog) is the owner.
	explicit CDialog(UINT nIDTemplate, CWnd *pParentWnd = nullptr);

	// Creates the window hidden, runs OnInitDialog, shows it and runs the
	// modal loop until EndDialog; then destroys the window (WM_DESTROY first).
	// The value given to EndDialog; -1 if the template is not registered.
	virtual INT_PTR DoModal();
	// Ends the modal loop with nResult (also from within OnInitDialog).
	void EndDialog(int nResult);

	// Moves data: TRUE = controls to members with validation, FALSE = members
	// to controls. FALSE if a validation failed.
	BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

	// Focus to the next / previous tab stop, or to pWndCtrl.
	void NextDlgCtrl() const;
	void PrevDlgCtrl() const;
	void GotoDlgCtrl(CWnd *pWndCtrl);

	// Default button id (the template's default push button, else IDOK).
	UINT GetDefID() const;

	UINT m_nIDTemplate;
	CWnd *m_pParentWnd;

	// Runs UpdateData(FALSE); TRUE = give the focus to the first tab stop.
	virtual BOOL OnInitDialog();

protected:
	virtual void OnOK();     // UpdateData(TRUE), then EndDialog(IDOK) on success
	virtual void OnCancel(); // EndDialog(IDCANCEL)
	virtual void DoDataExchange(CDataExchange *pDX);

	LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

	DECLARE_MESSAGE_MAP()

private:
	int m_nModalResult = -1;
	bool m_bEnded = false;

	friend struct afx_detail::Access;
};

// State of one data exchange between a dialog's controls and its members.
class CDataExchange {
public:
	CDataExchange(CWnd *pDlgWnd, BOOL bSaveAndValidate);

	BOOL m_bSaveAndValidate; // TRUE: controls -> members
	CWnd *m_pDlgWnd;
	int m_idLastControl = 0;
	BOOL m_bEditLastControl = FALSE;

	// The control nIDC as the target of the following DDV_ calls.
	CWnd *PrepareCtrl(int nIDC);
	CWnd *PrepareEditCtrl(int nIDC);
	// Puts the focus back to the last control (an edit gets all its text
	// selected) and ends the exchange as failed (unwinds to UpdateData).
	[[noreturn]] void Fail();
};

// Text of edit nIDC <-> value (code page 932).
void DDX_Text(CDataExchange *pDX, int nIDC, CString &value);
// Saving: more than nChars bytes -> message "%1 文字以内で入力してください。"
// (nChars in place of %1) and the exchange fails. Loading: limits the last
// edit control to nChars bytes.
void DDV_MaxChars(CDataExchange *pDX, const CString &value, int nChars);
