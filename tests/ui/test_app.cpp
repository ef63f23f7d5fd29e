// The test program's application object: commands a dialog does not handle
// reach its message map.
#include <string>
#include <vector>

#include "afx.h"
#include "sample_resources.h"
#include "test_app.h"

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
ON_COMMAND(ID_SAMPLE_APP_COMMAND, OnAppCommand)
END_MESSAGE_MAP()

void CTestApp::OnAppCommand() { ++m_appCommands; }

CTestApp theApp;
