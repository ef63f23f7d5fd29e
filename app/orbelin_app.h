// COrbelinApp: the application object. Its start-up runs the main dialog
// modally; the program ends when the dialog ends.
#pragma once

#include "afx.h"

class COrbelinApp : public CWinApp {
public:
	COrbelinApp() = default;

	BOOL InitInstance() override;

	DECLARE_MESSAGE_MAP()
};

extern COrbelinApp theApp;
