// The minimal dialog on the class library: a template with a default
// button, an edit box and a text; ends right after its first paint.
#include "afx.h"
#include "afx_resources.h"
#include "first_paint.h"

namespace {

const afxres::Dialog kDialog{
    .id = 100,
    .x = 0,
    .y = 0,
    .cx = 155,
    .cy = 73,
    .style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    .exStyle = WS_EX_APPWINDOW,
    .caption = "Bench",
    .pointSize = 9,
    .face = "ＭＳ Ｐゴシック",
    .controls = {
        {afxres::ControlKind::DefPushButton, IDOK, "終了", 96, 52, 50, 14, WS_VISIBLE | WS_TABSTOP},
        {afxres::ControlKind::Edit, 1000, nullptr, 8, 26, 108, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP},
        {afxres::ControlKind::Text, IDC_STATIC, "半角文字を入力してください。", 8, 6, 134, 12, WS_VISIBLE},
    }};
AFX_RESOURCE(kDialog);

class CBenchDlg : public CDialog {
public:
	CBenchDlg() : CDialog(100) {}

protected:
	afx_msg void OnPaint()
	{
		CDialog::OnPaint();
		if (m_painted)
			return;
		m_painted = true;
		ReportFirstPaint();
		PostMessage(WM_COMMAND, IDCANCEL);
	}
	bool m_painted = false;
	DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

class CBenchApp : public CWinApp {
public:
	virtual BOOL InitInstance()
	{
		CBenchDlg dlg;
		m_pMainWnd = &dlg;
		dlg.DoModal();
		return FALSE;
	}
};

CBenchApp theApp;

} // namespace
