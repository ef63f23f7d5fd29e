// The Linux platform's side of the program's run: the toolkit application
// and its event loop.
#include <QApplication>

#include "afx/winapp.h"
#include "core/platform.h"
#include "display_guard.h"

std::shared_ptr<void> afx_detail::StartToolkit(int &argc, char **argv)
{
	const afx_detail::DisplayGuard guard(argc > 0 ? argv[0] : nullptr);
	return std::make_shared<QApplication>(argc, argv);
}

int CWinApp::Run()
{
	const int loopResult = QApplication::exec();
	const int exitCode = ExitInstance();
	return exitCode ? exitCode : loopResult;
}
