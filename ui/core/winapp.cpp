/*
 * Keeps the single application object and drives a program from start-up to its exit code. The
 * object registers itself in g_app on construction, so it must exist before AfxWinMain, which
 * starts the toolkit, fills in the names, then calls InitInstance and, on TRUE, Run. Message boxes
 * take their caption from the same object and go to the presenter or the platform.
 */
#include "afx/winapp.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "afx/string.h"
#include "afx/wnd.h"
#include "core/codepage.h"
#include "core/hooks.h"
#include "core/modal_stack.h"
#include "core/platform.h"

namespace {

// Not owned: set by the constructor and cleared by the destructor.
CWinApp *g_app = nullptr;

// The file name without its extension.
std::string TitleOfFileName(std::string name)
{
	// Cuts at the last dot, so "a.b.exe" gives "a.b"; a leading dot is kept, so ".tool" stays
	// whole.
	const size_t dot = name.find_last_of('.');
	if (dot != std::string::npos && dot > 0)
		name.resize(dot);
	return name;
}

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
	if (g_app) {
		std::fputs("CWinApp: a program has exactly one application object\n", stderr);
		std::abort();
	}
	g_app = this;
	if (lpszAppName) {
		m_title = lpszAppName;
		// Points into m_title's own buffer, so m_title must not change without setting this
		// pointer again.
		m_pszAppName = m_title;
	}
}

CWinApp::~CWinApp()
{
	if (g_app == this)
		g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }
void CWinApp::OnHelp() {}

CWinApp *AfxGetApp() { return g_app; }

LPCTSTR AfxGetAppName()
{
	CWinApp *app = AfxGetApp();
	return app && app->m_pszAppName ? app->m_pszAppName : "";
}

void AfxWinInit(int argc, char **argv)
{
	CWinApp *app = AfxGetApp();
	if (!app)
		return;
	app->m_exeName = CString(TitleOfFileName(afx_detail::ExecutableFileName(argc > 0 ? argv[0] : nullptr)).c_str());
	app->m_pszExeName = app->m_exeName;
	// An application name given as "" counts as none and is replaced too.
	if (app->m_title.IsEmpty()) {
		app->m_title = app->m_exeName;
		app->m_pszAppName = app->m_title;
	}
}

int AfxWinMain(int argc, char **argv)
{
	// Held until the function returns, so the toolkit outlasts InitInstance, Run and ExitInstance.
	const std::shared_ptr<void> toolkit = afx_detail::StartToolkit(argc, argv);
	AfxWinInit(argc, argv);
	CWinApp *app = AfxGetApp();
	if (!app)
		return 1;
	if (!app->InitInstance())
		return app->ExitInstance();
	return app->Run();
}

void AfxEnableControlContainer() {}

// Owned by the active dialog, captioned with the title; an OK box without an
// icon of its own gets the exclamation icon. A test seam's presenter, when
// set, answers in place of the platform.
int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
	// Type 0x00 becomes 0x30; 0x10 already has an icon, and a type other than MB_OK passes
	// unchanged.
	if ((nType & MB_ICONMASK) == 0 && (nType & MB_TYPEMASK) == MB_OK)
		nType |= MB_ICONEXCLAMATION;
	LPCTSTR text = lpszText ? lpszText : "";
	CWnd *owner = afx_detail::ActiveOwnerWindow();
	if (afx_detail::HasMessageBoxPresenter()) {
		// The presenter gets UTF-8, while the platform call below takes the code page bytes as
		// they are.
		return afx_detail::PresentMessageBox(
		    {afx_detail::Cp932ToUtf8(text), afx_detail::Cp932ToUtf8(AfxGetAppName()), nType, owner});
	}
	return afx_detail::ShowPlatformMessageBox(owner, text, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
	CString text;
	// The result can be ignored: an absent string leaves text empty and the box still appears.
	text.LoadString(nIDPrompt);
	return AfxMessageBox(text, nType, nIDHelp);
}
