// A dialog written the way programs use the library: a message map, data
// exchange with a 20-byte limit, a timer, a system-menu entry. It logs what
// reaches it so tests can check order and routing.
#pragma once

#include <string>
#include <vector>

#include "afx.h"
#include "sample_resources.h"

class CSampleDlg : public CDialog {
public:
	explicit CSampleDlg(UINT idd = IDD_SAMPLE, CWnd *parent = nullptr) : CDialog(idd, parent) {}

	CString m_strText;
	std::vector<std::string> m_log;
	BOOL m_initResult = TRUE;
	bool m_messageInInit = false;
	bool m_startTimer = false;
	bool m_addMenuEntry = false;
	bool m_passSysCommandOn = true;
	HICON m_hIcon = nullptr;

	virtual BOOL OnInitDialog();

protected:
	virtual void DoDataExchange(CDataExchange *pDX);
	virtual void OnOK();
	virtual void OnCancel();

	afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
	afx_msg void OnTimer(UINT_PTR nIDEvent);
	afx_msg void OnDestroy();
	afx_msg void OnPaint();
	afx_msg HCURSOR OnQueryDragIcon();
	afx_msg void OnShow();
	DECLARE_MESSAGE_MAP()
};

// An About box with nothing of its own: the library's standard handling only.
class CSampleAboutDlg : public CDialog {
public:
	CSampleAboutDlg() : CDialog(IDD_SAMPLE_ABOUT) {}

protected:
	DECLARE_MESSAGE_MAP()
};
