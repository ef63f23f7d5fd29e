// Test helper: loads Quasel.dll with LoadLibrary while the fake wsock32.dll
// makes its load step fail, and reports what it saw:
//   box caption=<utf-8> text=<utf-8> icon=<0|1> buttons=<visible button texts>
//   loaded=<0|1> error=<GetLastError>
//   startups=<n> cleanups=<n> requested=<version asked for, hex>
// A thread started before the load watches for the message box and reads
// it; a person (or xdotool) closes it, never this program.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring &text)
{
	const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
	std::string out(size > 0 ? size - 1 : 0, '\0');
	if (size > 1)
		WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
	return out;
}

std::wstring TextOf(HWND window)
{
	wchar_t text[512] = {};
	GetWindowTextW(window, text, 512);
	return text;
}

struct BoxContents {
	std::wstring text;
	bool icon = false;
	std::wstring buttons;
};

BOOL CALLBACK ReadChild(HWND child, LPARAM param)
{
	auto *box = reinterpret_cast<BoxContents *>(param);
	if (!IsWindowVisible(child))
		return TRUE;
	wchar_t cls[64] = {};
	GetClassNameW(child, cls, 64);
	const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
	if (lstrcmpiW(cls, L"Static") == 0) {
		if ((style & SS_TYPEMASK) == SS_ICON)
			box->icon = SendMessageW(child, STM_GETICON, 0, 0) != 0;
		else if (!TextOf(child).empty())
			box->text = TextOf(child);
	} else if (lstrcmpiW(cls, L"Button") == 0) {
		if (!box->buttons.empty())
			box->buttons += L",";
		box->buttons += TextOf(child);
	}
	return TRUE;
}

HANDLE g_watching = nullptr;

// Waits up to 60 s for a dialog-class top-level window of this process and
// prints what it shows.
DWORD WINAPI WatchForBox(LPVOID)
{
	SetEvent(g_watching);
	HWND box = nullptr;
	for (int i = 0; i < 600 && box == nullptr; ++i) {
		HWND candidate = nullptr;
		while ((candidate = FindWindowExW(nullptr, candidate, L"#32770", nullptr)) != nullptr) {
			DWORD pid = 0;
			GetWindowThreadProcessId(candidate, &pid);
			if (pid == GetCurrentProcessId() && IsWindowVisible(candidate)) {
				box = candidate;
				break;
			}
		}
		if (box == nullptr)
			Sleep(100);
	}
	if (box == nullptr) {
		std::printf("box none\n");
		std::fflush(stdout);
		return 0;
	}
	BoxContents contents;
	EnumChildWindows(box, ReadChild, reinterpret_cast<LPARAM>(&contents));
	std::printf("box caption=%s text=%s icon=%d buttons=%s\n", Utf8(TextOf(box)).c_str(), Utf8(contents.text).c_str(),
	            contents.icon ? 1 : 0, Utf8(contents.buttons).c_str());
	std::fflush(stdout);
	return 0;
}

} // namespace

int main()
{
	// The fake is loaded first and stays, so its counters outlive Quasel's failed load.
	HMODULE wsock = LoadLibraryW(L"wsock32.dll");
	using Calls = void(WINAPI *)(LONG *, LONG *, WORD *);
	auto calls = wsock ? reinterpret_cast<Calls>(reinterpret_cast<void *>(GetProcAddress(wsock, "FakeWsock32Calls"))) : nullptr;
	if (calls == nullptr) {
		std::printf("fake wsock32.dll not loaded\n");
		return 2;
	}
	// The watcher must be running before the load holds the loader lock.
	g_watching = CreateEventW(nullptr, TRUE, FALSE, nullptr);
	HANDLE watcher = CreateThread(nullptr, 0, WatchForBox, nullptr, 0, nullptr);
	WaitForSingleObject(g_watching, 10000);

	HMODULE quasel = LoadLibraryW(L"Quasel.dll");
	const DWORD error = GetLastError();
	WaitForSingleObject(watcher, 70000);
	CloseHandle(watcher);
	std::printf("loaded=%d error=%lu\n", quasel != nullptr ? 1 : 0, error);
	LONG startups = 0, cleanups = 0;
	WORD requested = 0;
	calls(&startups, &cleanups, &requested);
	std::printf("startups=%ld cleanups=%ld requested=%04x\n", startups, cleanups, requested);
	return 0;
}
