// The Windows side of the application object: the executable's name,
// Windows Sockets, message boxes.
#include <cstdlib>
#include <string>
#include <winsock.h>

#include "afx/winapp.h"
#include "afx/wnd.h"
#include "core/codepage.h"
#include "core/hooks.h"
#include "core/platform.h"

namespace afx_detail {

std::string ExecutableFileName(const char *argv0)
{
	std::wstring path(MAX_PATH, L'\0');
	DWORD n = 0;
	while ((n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
		path.resize(path.size() * 2);
	if (n == 0)
		return argv0 ? argv0 : "";
	path.resize(n);
	const size_t slash = path.find_last_of(L"\\/");
	const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
	const int size = WideCharToMultiByte(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0, "?", nullptr);
	std::string narrow(static_cast<size_t>(size), '\0');
	WideCharToMultiByte(CP_ACP, 0, name.data(), static_cast<int>(name.size()), narrow.data(), size, "?", nullptr);
	return narrow;
}

// The texts are code-page bytes already and go to the platform as they are.
int ShowPlatformMessageBox(CWnd *owner, LPCTSTR text, LPCTSTR caption, UINT type)
{
	return MessageBoxA(owner ? owner->GetSafeHwnd() : nullptr, text, caption, type);
}

} // namespace afx_detail

namespace {

void CleanUpSockets() { WSACleanup(); }

} // namespace

// Windows Sockets 1.1, as the program was written for; stopped at exit.
BOOL AfxSocketInit(WSADATA *lpwsaData)
{
	if (afx_detail::HasSocketStarter())
		return afx_detail::StartSockets(lpwsaData);
	WSADATA data{};
	if (WSAStartup(MAKEWORD(1, 1), &data) != 0)
		return FALSE;
	if (LOBYTE(data.wVersion) != 1 || HIBYTE(data.wVersion) != 1) {
		WSACleanup();
		return FALSE;
	}
	static const bool registered = std::atexit(CleanUpSockets) == 0;
	(void)registered;
	if (lpwsaData)
		*lpwsaData = data;
	return TRUE;
}
