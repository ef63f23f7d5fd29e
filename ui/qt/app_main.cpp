#include <QApplication>

#include "afx/winapp.h"

int CWinApp::Run() {
    const int loopResult = QApplication::exec();
    const int exitCode = ExitInstance();
    return exitCode ? exitCode : loopResult;
}

int AfxWinMain(int argc, char** argv) {
    QApplication application(argc, argv);
    AfxWinInit(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
