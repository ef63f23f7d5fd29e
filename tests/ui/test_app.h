/*
 * Application object of the tests, counting the app-level commands that reach it.
 */
#pragma once

#include "afx.h"

class CTestApp : public CWinApp {
public:
	int m_appCommands = 0;

protected:
	afx_msg void OnAppCommand();
	DECLARE_MESSAGE_MAP()
};

extern CTestApp theApp;
