// Resources of the program's own module: string table and icons.
#include <string>

#include "afx/winapp.h"
#include "core/platform.h"

bool afx_detail::LoadResourceString(unsigned nID, std::string &text)
{
	// The string's length in the module (UTF-16 units); 0 when it is missing.
	const wchar_t *resource = nullptr;
	const int units = LoadStringW(GetModuleHandleA(nullptr), nID, reinterpret_cast<LPWSTR>(&resource), 0);
	if (units <= 0)
		return false;
	std::string buffer(static_cast<size_t>(units) * 2 + 1, '\0');
	const int length = LoadStringA(GetModuleHandleA(nullptr), nID, buffer.data(), static_cast<int>(buffer.size()));
	buffer.resize(static_cast<size_t>(length > 0 ? length : 0));
	text = buffer;
	return true;
}

// Icons loaded so are shared and live as long as the process.
HICON CWinApp::LoadIcon(UINT nIDResource) const { return ::LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nIDResource)); }
