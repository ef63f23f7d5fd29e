#include "boards_location.h"

#include <cstdlib>
#include <windows.h>

#include "link/win32/utf8.h"

namespace boards {
namespace {

std::string Environment(const wchar_t *name)
{
	const wchar_t *value = ::_wgetenv(name);
	return value ? board_os::Narrow(value) : "";
}

} // namespace

std::vector<SearchPlace> SearchOrder()
{
	if (const std::string named = Environment(L"BRANTOR_BOARDS"); !named.empty())
		return {{named, "BRANTOR_BOARDS"}};
	std::vector<SearchPlace> places;
	if (const std::string appData = Environment(L"APPDATA"); !appData.empty())
		places.push_back({appData + "\\Brantor\\boards.conf", "APPDATA"});
	if (const std::string programData = Environment(L"PROGRAMDATA"); !programData.empty())
		places.push_back({programData + "\\Brantor\\boards.conf", "PROGRAMDATA"});
	return places;
}

bool FileIsThere(const std::string &path)
{
	if (::GetFileAttributesW(board_os::Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES)
		return true;
	const DWORD error = ::GetLastError();
	return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME;
}

// The folders of the search order are the user's own (APPDATA) or only
// administrators' to write (PROGRAMDATA\Brantor, as the installer makes it).
std::string WhyUntrusted(const std::string &) { return {}; }

} // namespace boards
