// The load step of Quasel.dll: when a process loads the library, Windows
// Sockets 1.1 is started. When that fails (or another version is granted)
// the library shows its one message box and refuses to load, so LoadLibrary
// gives NULL and a program linked against it does not start.
#include <windows.h>
#include <winsock.h>

#include <cstring>

#include "resource.h"

namespace {

constexpr WORD kSocketsVersion = MAKEWORD(1, 1);

// Whether this library's WSAStartup succeeded and awaits its WSACleanup.
bool g_socketsStarted = false;

bool StartSockets()
{
	WSADATA data;
	if (WSAStartup(kSocketsVersion, &data) != 0)
		return false;
	if (data.wVersion != kSocketsVersion) {
		WSACleanup();
		return false;
	}
	g_socketsStarted = true;
	return true;
}

void StopSockets()
{
	if (g_socketsStarted)
		WSACleanup();
	g_socketsStarted = false;
}

// The library's title: its file name without directory and extension
// ("Quasel" for C:\...\Quasel.dll).
void LibraryTitle(HINSTANCE instance, char (&title)[MAX_PATH])
{
	char path[MAX_PATH];
	const DWORD length = GetModuleFileNameA(instance, path, MAX_PATH);
	if (length == 0 || length >= MAX_PATH) {
		std::strcpy(title, "Quasel");
		return;
	}
	const char *name = path;
	for (const char *p = path; *p != '\0'; p = CharNextA(p))
		if (*p == '\\' || *p == '/' || *p == ':')
			name = p + 1;
	std::strcpy(title, name);
	if (char *dot = std::strrchr(title, '.'))
		*dot = '\0';
}

void ShowSocketsFailure(HINSTANCE instance)
{
	char text[256];
	if (LoadStringA(instance, IDP_SOCKETS_INIT_FAILED, text, sizeof text) == 0)
		std::strcpy(text, "Windows Sockets could not be started.");
	char title[MAX_PATH];
	LibraryTitle(instance, title);
	MessageBoxA(nullptr, text, title, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
	switch (reason) {
	case DLL_PROCESS_ATTACH:
		if (!StartSockets()) {
			ShowSocketsFailure(instance);
			return FALSE;
		}
		return TRUE;
	case DLL_PROCESS_DETACH:
		// At process exit (reserved set) the system ends the sockets itself;
		// other DLLs may already be gone then.
		if (reserved == nullptr)
			StopSockets();
		return TRUE;
	default: return TRUE;
	}
}
