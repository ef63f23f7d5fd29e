#include "orbelin_app.h"

#include "orbelin_dlg.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(COrbelinApp, CWinApp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

// The one application object; its title is the executable's file name.
COrbelinApp theApp;

BOOL COrbelinApp::InitInstance()
{
	if (!AfxSocketInit()) {
		AfxMessageBox(IDP_SOCKETS_INIT_FAILED, MB_OK | MB_ICONEXCLAMATION);
		return FALSE;
	}

	AfxEnableControlContainer();
	Enable3dControlsStatic();

	COrbelinDlg dlg;
	m_pMainWnd = &dlg;
	dlg.DoModal();

	// The dialog has ended: end the program rather than run a message loop.
	return FALSE;
}
