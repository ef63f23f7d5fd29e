// What is the platform's own on Windows, beside the shared tests of
// tests/ui: the dialog font's metrics, the platform's edit control (why the
// library counts bytes itself) and the platform's message box.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <winsock.h>

#include "afxtest.h"
#include "sample_dialog.h"
#include "test_app.h"

namespace {

std::wstring Repeat(const wchar_t *s, int n)
{
	std::wstring r;
	for (int i = 0; i < n; ++i)
		r += s;
	return r;
}

std::wstring TextOf(HWND window)
{
	std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
	text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
	return text;
}

// The template's font ("ＭＳ Ｐゴシック" 9 pt, IPAPGothic in the test prefix)
// gives dialog base units of 7 x 13 at 96 dpi: 155 x 73 units are 271 x 119
// pixels, and the prompt fits its static on one line.
TEST(Win32Dialog, DialogFontMetricsAndThePromptOnOneLine)
{
	afxtest::Session session;
	CSampleDlg dlg;
	afxtest::BaseUnits units{};
	RECT client{}, prompt{};
	SIZE text{};
	afxtest::RunModal(dlg, [&](afxtest::Driver &d) {
		units = d.DialogBaseUnits();
		GetClientRect(dlg.GetSafeHwnd(), &client);
		HWND label = GetDlgItem(dlg.GetSafeHwnd(), -1);
		GetClientRect(label, &prompt);
		const std::wstring caption = TextOf(label);
		HDC dc = GetDC(label);
		HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
		GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
		SelectObject(dc, previous);
		ReleaseDC(label, dc);
	});
	EXPECT_EQ(units.x, 7);
	EXPECT_EQ(units.y, 13);
	EXPECT_EQ(client.right, 271);
	EXPECT_EQ(client.bottom, 119);
	EXPECT_LE(text.cx, prompt.right) << "the prompt wraps";
	EXPECT_LE(text.cy, prompt.bottom);
}

// Why the library counts bytes itself: the platform's edit control, also an
// ANSI one under code page 932, counts its limit in characters, so 20
// full-width characters (40 bytes) fit a limit of 20.
TEST(Win32PlatformEdit, LimitCountsCharactersNotBytes)
{
	HWND edit = CreateWindowExA(0, "EDIT", "", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 200, 20, nullptr, nullptr,
	                            GetModuleHandleA(nullptr), nullptr);
	ASSERT_TRUE(edit);
	SendMessageA(edit, EM_LIMITTEXT, 20, 0);
	for (wchar_t c : Repeat(L"あ", 25))
		SendMessageW(edit, WM_CHAR, c, 1);
	const int bytes = GetWindowTextLengthA(edit);
	const int characters = GetWindowTextLengthW(edit);
	DestroyWindow(edit);
	std::printf("platform edit, limit 20, 25 full-width characters typed: %d characters, %d bytes kept\n", characters, bytes);
	EXPECT_EQ(characters, 20);
	EXPECT_EQ(bytes, 40);
}

// The platform's message box as it comes up (the shared tests record the
// request instead): read, then closed with OK.
struct PlatformBox {
	bool seen = false;
	std::wstring caption, text;
	bool exclamation = false;
};
PlatformBox g_box;

BOOL CALLBACK ReadBox(HWND hwnd, LPARAM)
{
	wchar_t className[16] = {};
	GetClassNameW(hwnd, className, 16);
	// A message box has its text in static 0xFFFF and an icon static.
	if (!IsWindowVisible(hwnd) || std::wstring(className) != L"#32770" || !GetDlgItem(hwnd, 0xFFFF))
		return TRUE;
	g_box.seen = true;
	g_box.caption = TextOf(hwnd);
	g_box.text = TextOf(GetDlgItem(hwnd, 0xFFFF));
	const LRESULT exclamation = reinterpret_cast<LRESULT>(LoadIconW(nullptr, MAKEINTRESOURCEW(32515)));
	for (const int id : {0x14, 0x440}) { // the icon static: Windows', Wine's
		if (HWND icon = GetDlgItem(hwnd, id))
			g_box.exclamation |= SendMessageW(icon, STM_GETICON, 0, 0) == exclamation;
	}
	PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
	return FALSE;
}

void CALLBACK CloseBoxTick(HWND, UINT, UINT_PTR, DWORD)
{
	if (!g_box.seen)
		EnumThreadWindows(GetCurrentThreadId(), ReadBox, 0);
}

TEST(Win32MessageBox, PlatformBoxHasTheTitleTheTextAndTheExclamationIcon)
{
	AfxWinInit(0, nullptr);
	g_box = PlatformBox{};
	const UINT_PTR timer = SetTimer(nullptr, 0, 20, CloseBoxTick);
	const int result = AfxMessageBox(_T("デバイスに接続できませんでした"));
	KillTimer(nullptr, timer);
	EXPECT_EQ(result, IDOK);
	ASSERT_TRUE(g_box.seen);
	EXPECT_EQ(g_box.caption, L"ui_win32_tests");
	EXPECT_EQ(g_box.text, L"デバイスに接続できませんでした");
	EXPECT_TRUE(g_box.exclamation);
}

TEST(Win32App, SocketInitStartsWindowsSockets11)
{
	WSADATA data{};
	ASSERT_TRUE(AfxSocketInit(&data));
	EXPECT_EQ(data.wVersion, 0x0101);
}

} // namespace
