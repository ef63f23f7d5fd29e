#include "board_state.h"

#include <algorithm>
#include <charconv>
#include <windows.h>

#include "link/socket_dir.h"
#include "link/win32/utf8.h"

namespace brantor_boards {

// A board's pipe is there while its vboard runs, whether or not an
// instance is free this moment.
std::string VirtualBoardState(uint32_t number)
{
	const board_os::SocketDir dir = board_os::ResolveSocketDir(false);
	const std::wstring pipe = board_os::Widen(board_os::BoardSocketPath(dir.path, number));
	const bool there = !dir.path.empty() && (::WaitNamedPipeW(pipe.c_str(), 1) || ::GetLastError() == ERROR_SEM_TIMEOUT);
	return there ? "there (a vboard runs as board " + std::to_string(number) + ")"
	             : "not there (no vboard runs as board " + std::to_string(number) + ")";
}

// How many board numbers are asked after where the pipe folder cannot be
// listed (Wine lists none).
constexpr uint32_t kBoardsAsked = 32;

// Each pipe of the set's boards, as the pipe folder lists them, and the
// first board numbers asked after one by one.
std::vector<uint32_t> RunningVirtualBoards()
{
	std::vector<uint32_t> numbers;
	for (uint32_t number = 0; number < kBoardsAsked; ++number)
		if (VirtualBoardState(number).rfind("there", 0) == 0)
			numbers.push_back(number);
	const board_os::SocketDir dir = board_os::ResolveSocketDir(false);
	if (dir.path.empty())
		return numbers;
	const std::string prefix = board_os::BoardSocketPath(dir.path, 0).substr(9); // without \\.\pipe\, up to "-board-"
	const std::string stem = prefix.substr(0, prefix.size() - 1);
	WIN32_FIND_DATAW found{};
	HANDLE search = ::FindFirstFileW(L"\\\\.\\pipe\\*", &found);
	if (search == INVALID_HANDLE_VALUE) {
		std::sort(numbers.begin(), numbers.end());
		return numbers;
	}
	do {
		const std::string name = board_os::Narrow(found.cFileName);
		uint32_t number = 0;
		if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0)
			continue;
		const char *digits = name.c_str() + stem.size(), *end = name.c_str() + name.size();
		const auto [ptr, error] = std::from_chars(digits, end, number);
		if (error == std::errc() && ptr == end && std::find(numbers.begin(), numbers.end(), number) == numbers.end())
			numbers.push_back(number);
	} while (::FindNextFileW(search, &found));
	::FindClose(search);
	std::sort(numbers.begin(), numbers.end());
	return numbers;
}

std::string I2cDeviceState(const std::string &) { return "i2c boards are not available on Windows"; }

} // namespace brantor_boards
