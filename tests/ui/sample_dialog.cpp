/*
 * Shows a dialog with an edit box and records what happens to it in m_log, so that tests can
 * compare the order of events afterwards. Switches set before DoModal are read in OnInitDialog and
 * OnSysCommand. Text moves between the edit box and m_strText in DoDataExchange, which runs when
 * the dialog opens, on OK and in OnShow. OnPaint draws the icon that OnInitDialog loaded.
 */
#include "sample_dialog.h"

#include <string>

BEGIN_MESSAGE_MAP(CSampleDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_SAMPLE_SHOW, OnShow)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CSampleAboutDlg, CDialog)
END_MESSAGE_MAP()

BOOL CSampleDlg::OnInitDialog()
{
	CDialog::OnInitDialog();
	m_log.push_back(IsWindowVisible() ? "init visible" : "init hidden");
	if (m_addMenuEntry) {
		CString text;
		// Both conditions come before the first AppendMenu, so a missing text leaves no separator
		// without an entry behind it.
		if (CMenu *menu = GetSystemMenu(FALSE); menu && text.LoadString(IDS_SAMPLE_MENU)) {
			menu->AppendMenu(MF_SEPARATOR);
			menu->AppendMenu(MF_STRING, IDM_SAMPLE_ABOUT, text);
		}
	}
	m_hIcon = AfxGetApp()->LoadIcon(IDR_SAMPLE_ICON);
	SetIcon(m_hIcon, TRUE);
	SetIcon(m_hIcon, FALSE);
	if (m_messageInInit)
		AfxMessageBox(_T("デバイスに接続できませんでした"));
	if (m_startTimer)
		SetTimer(1, 1000, nullptr);
	return m_initResult;
}

void CSampleDlg::DoDataExchange(CDataExchange *pDX)
{
	CDialog::DoDataExchange(pDX);
	DDX_Text(pDX, IDC_SAMPLE_TEXT, m_strText);
	// Must directly follow the DDX_Text of the same control: on failure the focus goes back to the
	// control that was exchanged last.
	DDV_MaxChars(pDX, m_strText, 20);
}

void CSampleDlg::OnOK()
{
	m_log.push_back("OnOK");
	CDialog::OnOK();
}

void CSampleDlg::OnCancel()
{
	m_log.push_back("OnCancel");
	CDialog::OnCancel();
}

void CSampleDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
	m_log.push_back("syscommand " + std::to_string(nID));
	// The system uses the low four bits of a system command for itself, so they are masked off
	// before comparing: 0x13 still counts as 0x10.
	if ((nID & 0xFFF0) == IDM_SAMPLE_ABOUT) {
		CSampleAboutDlg about;
		about.DoModal();
		return;
	}
	if (m_passSysCommandOn)
		CDialog::OnSysCommand(nID, lParam);
}

void CSampleDlg::OnTimer(UINT_PTR nIDEvent)
{
	m_log.push_back("timer " + std::to_string(nIDEvent));
	CDialog::OnTimer(nIDEvent);
}

void CSampleDlg::OnDestroy()
{
	CString text;
	if (CWnd *edit = GetDlgItem(IDC_SAMPLE_TEXT))
		edit->GetWindowText(text);
	m_log.push_back(std::string("destroy window=") + (GetSafeHwnd() ? "yes" : "no") +
	                " edit=" + (GetDlgItem(IDC_SAMPLE_TEXT) ? "yes" : "no"));
	KillTimer(1);
	CDialog::OnDestroy();
}

void CSampleDlg::OnPaint()
{
	if (!IsIconic()) {
		CDialog::OnPaint();
		return;
	}
	CPaintDC dc(this);
	SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
	const int cxIcon = GetSystemMetrics(SM_CXICON);
	const int cyIcon = GetSystemMetrics(SM_CYICON);
	CRect rect;
	GetClientRect(&rect);
	// The added 1 rounds an odd remainder up: 5 spare pixels give an offset of 3, where plain
	// division would give 2.
	dc.DrawIcon((rect.Width() - cxIcon + 1) / 2, (rect.Height() - cyIcon + 1) / 2, m_hIcon);
}

HCURSOR CSampleDlg::OnQueryDragIcon() { return m_hIcon; }

void CSampleDlg::OnShow()
{
	// Saves and validates without closing the dialog. After a failure the text is not logged, only
	// the fact that it was refused.
	if (!UpdateData(TRUE)) {
		m_log.push_back("show failed");
		return;
	}
	m_log.push_back("show " + m_strText.ToUtf8());
}
