// CWinApp (the one application object) and application-wide services.
#pragma once

#include "afx/msgmap.h"
#include "afx/string.h"
#include "afx/types.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
	// Exactly one global instance. lpszAppName nullptr: the title is the
	// executable's file name without its extension.
	explicit CWinApp(LPCTSTR lpszAppName = nullptr);
	~CWinApp() override;

	LPCTSTR m_pszAppName = nullptr; // the title (code page 932); set before InitInstance
	LPCTSTR m_pszExeName = nullptr; // executable name without extension
	CWnd *m_pMainWnd = nullptr;

	// FALSE: the program ends (after ExitInstance) instead of running Run().
	virtual BOOL InitInstance();
	// The process exit code.
	virtual int ExitInstance();
	// The message loop until the last window closes; its exit code.
	virtual int Run();

	// A registered icon (shared handle, not to be freed), or nullptr.
	HICON LoadIcon(UINT nIDResource) const;

	afx_msg void OnHelp(); // ID_HELP: the system has no help file; does nothing

protected:
	BOOL Enable3dControlsStatic() { return TRUE; } // no effect on this platform
	BOOL Enable3dControls() { return TRUE; }

	DECLARE_MESSAGE_MAP()

private:
	CString m_title;
	CString m_exeName;
	friend struct afx_detail_AppAccess;
	friend void AfxWinInit(int argc, char **argv);
};

CWinApp *AfxGetApp();
LPCTSTR AfxGetAppName();

// Sets the application's title from the executable (unless the application
// gave one). Done by AfxWinMain; tests call it themselves.
void AfxWinInit(int argc, char **argv);
// The library's entry point body: creates the toolkit application, runs
// InitInstance, then Run() if it returned TRUE, then ExitInstance.
// main() of the Ui::Main target calls it.
int AfxWinMain(int argc, char **argv);

#ifndef _WIN32
struct WSADATA {
	WORD wVersion;
	WORD wHighVersion;
};
#endif
// Starts Windows Sockets 1.1 (WSAStartup, version checked); FALSE if it did
// not start. Where there is no socket layer to start: TRUE (a test can make
// it fail).
BOOL AfxSocketInit(WSADATA *lpwsaData = nullptr);
void AfxEnableControlContainer(); // no effect

// Modal message box owned by the active window, captioned with the title.
// nType MB_OK with an icon flag; MB_OK without icon gets the exclamation icon.
// Returns IDOK.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

#ifndef _WIN32
// SM_CXICON / SM_CYICON: 32; SM_CXSMICON / SM_CYSMICON: 16; else 0.
// (On Windows the platform's own.)
int GetSystemMetrics(int nIndex);
#endif
