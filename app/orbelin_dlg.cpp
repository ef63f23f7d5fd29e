#include "orbelin_dlg.h"

#include <ctime>

#include "about_dlg.h"
#include "brantor.h"
#include "clock_text.h"
#include "icon_position.h"
#include "lcd_api.h"

static_assert((IDM_ABOUTBOX & 0xFFF0) == IDM_ABOUTBOX, "system commands keep their low four bits free");
static_assert(IDM_ABOUTBOX < 0xF000, "system commands from 0xF000 on are the platform's");

namespace {

constexpr UINT kClockPeriodMs = 1000;
constexpr int kMaxTextBytes = 20;

} // namespace

BEGIN_MESSAGE_MAP(COrbelinDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_DISPLAY, OnDisplay)
END_MESSAGE_MAP()

COrbelinDlg::COrbelinDlg(CWnd *pParent) : CDialog(IDD, pParent) { m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME); }

void COrbelinDlg::DoDataExchange(CDataExchange *pDX)
{
	CDialog::DoDataExchange(pDX);
	DDX_Text(pDX, IDC_TEXT, m_strText);
	DDV_MaxChars(pDX, m_strText, kMaxTextBytes);
}

BOOL COrbelinDlg::OnInitDialog()
{
	CDialog::OnInitDialog();

	AddAboutToSystemMenu();
	SetIcon(m_hIcon, TRUE);
	SetIcon(m_hIcon, FALSE);

	ConnectBoard();

	// The focus goes to the first control in tab order, "終了".
	return TRUE;
}

void COrbelinDlg::AddAboutToSystemMenu()
{
	CMenu *pSysMenu = GetSystemMenu(FALSE);
	if (pSysMenu == nullptr)
		return;
	CString strAboutMenu;
	strAboutMenu.LoadString(IDS_ABOUTBOX);
	if (strAboutMenu.IsEmpty())
		return;
	pSysMenu->AppendMenu(MF_SEPARATOR);
	pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
}

// Opens board 0, puts the module on it, initialises, clears and switches on
// the display and starts the clock. Without a board or module the window
// carries on with no board; there is no retry.
void COrbelinDlg::ConnectBoard()
{
	m_hDevice = BRT_Open(0);
	if (m_hDevice == 0) {
		AfxMessageBox(_T("デバイスに接続できませんでした"), MB_OK | MB_ICONEXCLAMATION);
		return;
	}

	BRT_Initialize(m_hDevice);

	if (ATF_LCDAttach(m_hDevice) != 0) {
		AfxMessageBox(_T("ATFファイルのダウンロードに失敗しました"), MB_OK | MB_ICONEXCLAMATION);
		BRT_Close(m_hDevice);
		m_hDevice = 0;
		return;
	}

	ATF_LCDInit(m_hDevice);
	ATF_LCDWriteReg(m_hDevice, LCD_CLEAR);
	ATF_LCDWriteReg(m_hDevice, LCD_DISPLAY_ON);
	SetTimer(IDT_CLOCK, kClockPeriodMs, nullptr);
}

void COrbelinDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
	if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
		CAboutDlg dlgAbout;
		dlgAbout.DoModal();
		return;
	}
	CDialog::OnSysCommand(nID, lParam);
}

// Minimised, the window shows the program icon centred in its client area.
void COrbelinDlg::OnPaint()
{
	if (!IsIconic()) {
		CDialog::OnPaint();
		return;
	}
	CPaintDC dc(this);
	SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

	CRect rect;
	GetClientRect(&rect);
	const CPoint origin = CenteredIconOrigin(rect, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
	dc.DrawIcon(origin.x, origin.y, m_hIcon);
}

HCURSOR COrbelinDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

// Every timer message counts as a clock tick, whatever its id.
void COrbelinDlg::OnTimer(UINT_PTR nIDEvent)
{
	if (m_hDevice == 0)
		return;
	WriteClockLine();
	CDialog::OnTimer(nIDEvent);
}

void COrbelinDlg::WriteClockLine()
{
	char buffer[kClockBufferSize];
	if (!FormatClockText(std::time(nullptr), buffer))
		return;
	ATF_LCDWriteReg(m_hDevice, LCD_HOME);
	ATF_LCDPuts(m_hDevice, buffer);
}

void COrbelinDlg::OnDisplay()
{
	if (m_hDevice == 0)
		return;
	if (!UpdateData(TRUE))
		return;
	ATF_LCDWriteReg(m_hDevice, LCD_LINE2);
	ATF_LCDPuts(m_hDevice, m_strText);
}

// The display keeps showing what was last written: nothing clears it here.
void COrbelinDlg::OnDestroy()
{
	if (m_hDevice != 0) {
		KillTimer(IDT_CLOCK);
		ATF_LCDDetach(m_hDevice);
		BRT_Close(m_hDevice);
	}
	CDialog::OnDestroy();
}
