// COrbelinDlg: the main window. It holds the board connection for its whole
// life, writes the clock to line 1 every second and the edit box's text to
// line 2 when "表示" is pressed.
#pragma once

#include <cstdint>

#include "afx.h"
#include "res/resource.h"

class COrbelinDlg : public CDialog {
public:
	enum { IDD = IDD_ORBELIN_DIALOG };

	explicit COrbelinDlg(CWnd *pParent = nullptr);

	uint32_t m_hDevice = 0; // the open board; 0 = no board
	CString m_strText;      // the text for line 2
	HICON m_hIcon;

protected:
	void DoDataExchange(CDataExchange *pDX) override;
	BOOL OnInitDialog() override;

	afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
	afx_msg void OnPaint();
	afx_msg HCURSOR OnQueryDragIcon();
	afx_msg void OnTimer(UINT_PTR nIDEvent);
	afx_msg void OnDestroy();
	afx_msg void OnDisplay();

	DECLARE_MESSAGE_MAP()

private:
	void AddAboutToSystemMenu();
	void ConnectBoard();
	void WriteClockLine();
};
