// orbelin_probe.exe: looks at a running program from outside, as the
// end-to-end tests need it, printing UTF-8 lines:
//   version FILE        the version block's fields (GetFileVersionInfoW)
//   rect CAPTION        left top right bottom of every visible top-level window
//                       with that caption, one line each
//   font FACE           the face, when a font of that face is installed
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Converts in two passes: the first call only asks for the byte count, the second fills a string
// of that size. The length is passed explicitly, so no terminator is counted, and empty text gives
// a count of 0 and an empty string.
std::string Utf8(const std::wstring &text)
{
	const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
	std::string out(static_cast<size_t>(n), '\0');
	WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
	return out;
}

// Exit code 1 means the block is absent or unreadable. A field that is merely absent is printed as
// " missing" and still ends in 0.
int Version(const std::wstring &file)
{
	DWORD ignored = 0;
	const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
	if (size == 0) {
		std::printf("no version block\n");
		return 1;
	}
	std::vector<BYTE> block(size);
	if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data()))
		return 1;
	VS_FIXEDFILEINFO *fixed = nullptr;
	UINT length = 0;
	// The root query returns a pointer into `block`, so there is nothing to free, but the pointer
	// lasts only as long as the vector.
	if (VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) && fixed) {
		// Each DWORD packs two 16-bit parts, high part first: MS 0x00010002 with LS 0x00030004
		// prints 1.2.3.4.
		std::printf("FILEVERSION=%u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
		            HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
	}
	struct Translation {
		WORD language, codePage;
	} *translations = nullptr;
	// The value is an array of language and code page pairs. Only the first is printed, and the
	// length check makes sure that there is one.
	if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translations), &length) &&
	    length >= sizeof(Translation)) {
		std::printf("Translation=%04X%04X\n", translations->language, translations->codePage);
	}
	for (const wchar_t *field : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName", L"LegalCopyright",
	                             L"LegalTrademarks", L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
		wchar_t *value = nullptr;
		// The block name is fixed: language 0411, then code page 04B0 (1200). Strings stored under
		// another pair are reported as missing.
		const std::wstring path = std::wstring(L"\\StringFileInfo\\041104B0\\") + field;
		const bool found = VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void **>(&value), &length);
		// For strings `length` counts characters with the terminator, so "Quasel" gives 7 and 6
		// are printed; the check for 0 keeps the subtraction from wrapping.
		std::printf("%s%s%s\n", Utf8(field).c_str(), found ? "=" : " missing",
		            found && value ? Utf8(std::wstring(value, length ? length - 1 : 0)).c_str() : "");
	}
	return 0;
}

struct Search {
	std::wstring caption;
	std::vector<HWND> found;
};

// Returns TRUE whether or not the window matches, because FALSE would end the enumeration at the
// first hit.
BOOL CALLBACK Visit(HWND hwnd, LPARAM lParam)
{
	auto *search = reinterpret_cast<Search *>(lParam);
	// Captions are cut at 255 characters, so a longer one cannot match.
	wchar_t text[256] = {};
	GetWindowTextW(hwnd, text, 256);
	if (IsWindowVisible(hwnd) && search->caption == text)
		search->found.push_back(hwnd);
	return TRUE;
}

std::vector<HWND> Windows(const std::wstring &caption)
{
	Search search{caption, {}};
	EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
	return search.found;
}

int Rect(const std::wstring &caption)
{
	const auto windows = Windows(caption);
	for (HWND hwnd : windows) {
		RECT r{};
		GetWindowRect(hwnd, &r);
		std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
	}
	return windows.empty() ? 1 : 0;
}

int CALLBACK CountFace(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found)
{
	++*reinterpret_cast<int *>(found);
	return TRUE;
}

int Font(const std::wstring &face)
{
	LOGFONTW wanted{};
	// With DEFAULT_CHARSET the face is looked for in every character set, not just one.
	wanted.lfCharSet = DEFAULT_CHARSET;
	lstrcpynW(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
	HDC screen = GetDC(nullptr);
	int found = 0;
	EnumFontFamiliesExW(screen, &wanted, CountFace, reinterpret_cast<LPARAM>(&found), 0);
	ReleaseDC(nullptr, screen);
	if (found == 0)
		return 1;
	std::printf("%s\n", Utf8(face).c_str());
	return 0;
}

} // namespace

// Arguments as the platform gives them in Unicode (the ANSI argv would be
// code page 932).
int main()
{
	int argc = 0;
	LPWSTR *argv = CommandLineToArgvW(GetCommandLineW(), &argc);
	// Usage errors give 2, which keeps them apart from the 1 of a lookup that found nothing.
	if (!argv || argc != 3) {
		std::fprintf(stderr, "usage: orbelin_probe version FILE | rect CAPTION | font FACE\n");
		return 2;
	}
	const std::wstring command = argv[1];
	const std::wstring argument = argv[2];
	if (command == L"version")
		return Version(argument);
	if (command == L"rect")
		return Rect(argument);
	if (command == L"font")
		return Font(argument);
	std::fprintf(stderr, "orbelin_probe: unknown command %s\n", Utf8(command).c_str());
	return 2;
}
