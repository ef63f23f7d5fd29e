#include "afx/winapp.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "afx/string.h"
#include "core/codepage.h"
#include "core/platform.h"

namespace {

CWinApp* g_app = nullptr;

// The file name without its extension.
std::string TitleOfFileName(std::string name) {
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) {
    if (g_app) {
        std::fputs("CWinApp: a program has exactly one application object\n", stderr);
        std::abort();
    }
    g_app = this;
    if (lpszAppName) {
        m_title = lpszAppName;
        m_pszAppName = m_title;
    }
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }
void CWinApp::OnHelp() {}

CWinApp* AfxGetApp() { return g_app; }

LPCTSTR AfxGetAppName() {
    CWinApp* app = AfxGetApp();
    return app && app->m_pszAppName ? app->m_pszAppName : "";
}

void AfxWinInit(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    app->m_exeName = CString(TitleOfFileName(afx_detail::ExecutableFileName(argc > 0 ? argv[0] : nullptr)).c_str());
    app->m_pszExeName = app->m_exeName;
    if (app->m_title.IsEmpty()) {
        app->m_title = app->m_exeName;
        app->m_pszAppName = app->m_title;
    }
}

void AfxEnableControlContainer() {}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp);
}
