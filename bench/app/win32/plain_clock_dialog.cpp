// The baseline for Orbelin's benchmark on Windows: the same dialog (the same
// template, from Orbelin.rc) and the same board work written directly on
// user32, with no dialog class library in between.
#include <windows.h>

#include <cstdint>
#include <ctime>

#include "brantor.h"
#include "lcd_api.h"
#include "res/resource.h"

namespace {

// 0 means no board. Connect puts 0 back when the attach fails, so the tick, the button and
// WM_DESTROY never use a closed handle.
std::uint32_t g_device = 0;

void Connect(HWND dialog)
{
	// Set before the board is opened, so the limit also holds when Connect returns early.
	SendDlgItemMessageA(dialog, IDC_TEXT, EM_LIMITTEXT, 20, 0);
	g_device = BRT_Open(0);
	if (g_device == 0)
		return;
	BRT_Initialize(g_device);
	if (ATF_LCDAttach(g_device) != 0) {
		BRT_Close(g_device);
		g_device = 0;
		return;
	}
	ATF_LCDInit(g_device);
	ATF_LCDWriteReg(g_device, LCD_CLEAR);
	ATF_LCDWriteReg(g_device, LCD_DISPLAY_ON);
	// Started last: a failed connection leaves no timer running. With no callback given, ticks
	// arrive as WM_TIMER.
	SetTimer(dialog, IDT_CLOCK, 1000, nullptr);
}

void Tick()
{
	char buffer[24];
	const std::time_t now = std::time(nullptr);
	// 14 characters of date and time plus six spaces make 20, and the limit of 21 adds the
	// terminating zero.
	std::strftime(buffer, 21, "%m/%d %X      ", std::localtime(&now));
	ATF_LCDWriteReg(g_device, LCD_HOME);
	ATF_LCDPuts(g_device, buffer);
}

void Display(HWND dialog)
{
	if (g_device == 0)
		return;
	// Room for the 20 characters the edit box accepts and the terminating zero.
	char text[21] = {};
	GetDlgItemTextA(dialog, IDC_TEXT, text, sizeof text);
	ATF_LCDWriteReg(g_device, LCD_LINE2);
	ATF_LCDPuts(g_device, text);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
	switch (message) {
	case WM_INITDIALOG: {
		HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
		SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
		SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
		Connect(dialog);
		return TRUE;
	}
	case WM_TIMER:
		if (g_device != 0)
			Tick();
		return TRUE;
	case WM_COMMAND:
		switch (LOWORD(wParam)) {
		case IDOK:
		// Esc and the close box arrive as IDCANCEL, though the template has no such button.
		case IDCANCEL: EndDialog(dialog, LOWORD(wParam)); return TRUE;
		case IDC_DISPLAY: Display(dialog); return TRUE;
		default: return FALSE;
		}
	case WM_DESTROY:
		if (g_device != 0) {
			KillTimer(dialog, IDT_CLOCK);
			ATF_LCDDetach(g_device);
			BRT_Close(g_device);
		}
		return FALSE;
	default: return FALSE;
	}
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
	WSADATA data;
	if (WSAStartup(MAKEWORD(1, 1), &data) != 0)
		return 1;
	// Returns after WM_DESTROY has been handled, so the board is closed before WSACleanup runs.
	DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ORBELIN_DIALOG), nullptr, DialogProc, 0);
	WSACleanup();
	return 0;
}
