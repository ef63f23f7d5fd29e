#include "board_state.h"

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

std::string I2cDeviceState(const std::string &) { return "i2c boards are not available on Windows"; }

} // namespace brantor_boards
