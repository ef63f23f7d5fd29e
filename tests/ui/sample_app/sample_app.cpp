// A whole program on the library's entry point: the sample dialog as the
// main window. Prints how the dialog ended, the transferred text as code-page
// bytes in hex, and the title, so the end-to-end test can check them.
#include <cstdio>

#include "afx.h"
#include "sample_dialog.h"

class CSampleApp : public CWinApp {
public:
	virtual BOOL InitInstance()
	{
		if (!AfxSocketInit())
			return FALSE;
		AfxEnableControlContainer();
		Enable3dControlsStatic();
		CSampleDlg dlg;
		dlg.m_addMenuEntry = true;
		dlg.m_startTimer = true;
		m_pMainWnd = &dlg;
		const INT_PTR result = dlg.DoModal();
		std::printf("result=%d title=%s text=", static_cast<int>(result), m_pszAppName);
		for (int i = 0; i < dlg.m_strText.GetLength(); ++i)
			std::printf("%02X", static_cast<unsigned char>(dlg.m_strText[i]));
		std::printf("\n");
		return FALSE;
	}
	virtual int ExitInstance() { return 3; }
};

CSampleApp theApp;
