// CAboutDlg: the About box, opened from the system menu.
#pragma once

#include "afx.h"
#include "res/resource.h"

class CAboutDlg : public CDialog {
public:
	enum { IDD = IDD_ABOUTBOX };

	CAboutDlg() : CDialog(IDD) {}

	DECLARE_MESSAGE_MAP()
};
