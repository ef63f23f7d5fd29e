// The Windows side of the program's run: the thread's message loop (the
// platform needs nothing started before its windows).
#include "afx/winapp.h"
#include "core/platform.h"

std::shared_ptr<void> afx_detail::StartToolkit(int &, char **) { return nullptr; }

int CWinApp::Run()
{
	MSG message{};
	while (GetMessageA(&message, nullptr, 0, 0) > 0) {
		TranslateMessage(&message);
		DispatchMessageA(&message);
	}
	const int exitCode = ExitInstance();
	return exitCode ? exitCode : static_cast<int>(message.wParam);
}
