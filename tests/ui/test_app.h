#ifndef TESTS_UI_TEST_APP_H
#define TESTS_UI_TEST_APP_H

#include "afx.h"

class CTestApp : public CWinApp {
public:
    int m_appCommands = 0;

protected:
    afx_msg void OnAppCommand();
    DECLARE_MESSAGE_MAP()
};

extern CTestApp theApp;

#endif
