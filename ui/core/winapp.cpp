#include "afx/winapp.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "afx/string.h"
#include "core/codepage.h"
#include "core/hooks.h"
#include "core/modal_stack.h"

namespace {

CWinApp* g_app = nullptr;

// The executable's file name without directory and extension.
std::string ExecutableTitle(const char* argv0) {
    std::string path;
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) path.assign(buffer, static_cast<size_t>(n));
    else if (argv0) path = argv0;
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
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
    app->m_exeName = CString::FromUtf8(ExecutableTitle(argc > 0 ? argv[0] : nullptr).c_str());
    app->m_pszExeName = app->m_exeName;
    if (app->m_title.IsEmpty()) {
        app->m_title = app->m_exeName;
        app->m_pszAppName = app->m_title;
    }
}

BOOL AfxSocketInit(WSADATA* lpwsaData) {
    if (lpwsaData) *lpwsaData = WSADATA{0x0101, 0x0101};
    return afx_detail::SocketInitFails() ? FALSE : TRUE;
}

void AfxEnableControlContainer() {}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
    // An OK box without an icon of its own gets the exclamation icon.
    if ((nType & MB_ICONMASK) == 0 && (nType & MB_TYPEMASK) == MB_OK) nType |= MB_ICONEXCLAMATION;
    afx_detail::MessageBoxRequest request{afx_detail::Cp932ToUtf8(lpszText ? lpszText : ""),
                                          afx_detail::Cp932ToUtf8(AfxGetAppName()), nType,
                                          afx_detail::ActiveOwnerWindow()};
    return afx_detail::PresentMessageBox(request);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp);
}

int GetSystemMetrics(int nIndex) {
    switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: return 0;
    }
}
