// Code-page text on Windows: the program's texts are bytes in the ANSI code
// page and pass through unchanged; only the library's own UTF-8 literals
// (source files are UTF-8) are converted, by the platform.
#include "core/codepage.h"

#include <windows.h>

namespace afx_detail {
namespace {

std::wstring Widen(std::string_view text, UINT codePage)
{
	if (text.empty())
		return std::wstring();
	const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
	std::wstring wide(static_cast<size_t>(n), L'\0');
	MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
	return wide;
}

std::string Narrow(const std::wstring &wide, UINT codePage)
{
	if (wide.empty())
		return std::string();
	const char *defaultChar = codePage == CP_UTF8 ? nullptr : "?";
	const int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, defaultChar, nullptr);
	std::string narrow(static_cast<size_t>(n), '\0');
	WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), n, defaultChar, nullptr);
	return narrow;
}

} // namespace

std::string Utf8ToCp932(std::string_view utf8) { return Narrow(Widen(utf8, CP_UTF8), CP_ACP); }
std::string Cp932ToUtf8(std::string_view cp932) { return Narrow(Widen(cp932, CP_ACP), CP_UTF8); }

int Cp932Size(char32_t codePoint)
{
	if (codePoint < 0x80)
		return 1;
	wchar_t units[2];
	int count = 1;
	if (codePoint >= 0x10000) {
		units[0] = static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10));
		units[1] = static_cast<wchar_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
		count = 2;
	} else {
		units[0] = static_cast<wchar_t>(codePoint);
	}
	char bytes[8];
	const int n = WideCharToMultiByte(CP_ACP, 0, units, count, bytes, sizeof bytes, "?", nullptr);
	return n > 0 ? n : 1;
}

} // namespace afx_detail
