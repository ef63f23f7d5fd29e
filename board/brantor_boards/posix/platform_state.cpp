#include "board_state.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "link/socket_dir.h"
#include "serial_device.h"

namespace brantor_boards {

std::string VirtualBoardState(uint32_t number)
{
	const board_os::SocketDir dir = board_os::ResolveSocketDir(false);
	struct stat st {};
	if (!dir.path.empty() && ::stat(board_os::BoardSocketPath(dir.path, number).c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
		return "there (a vboard runs as board " + std::to_string(number) + ")";
	return "not there (no vboard runs as board " + std::to_string(number) + ")";
}

// The node is opened and closed, nothing sent: whether it is there and
// this user may use it.
std::string I2cDeviceState(const std::string &device)
{
	const int fd = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
	if (fd < 0)
		return device::Describe(device::FailureOfOpen(errno, device));
	::close(fd);
	return "there";
}

} // namespace brantor_boards
