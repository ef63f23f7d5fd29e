/*
 * Finds the state of virtual boards from the socket files in the set's directory, and of an I2C
 * node by opening it. RunningVirtualBoards reads the directory for candidate names and asks
 * VirtualBoardState about each, so both give the same answer for a board.
 */
#include "board_state.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "link/socket_dir.h"
#include "serial_device.h"

namespace brantor_boards {

// Looks at the file's type only and never connects, so a running board is not disturbed. The text
// must begin with "there" exactly when the board is there, as RunningVirtualBoards tests for that
// prefix.
std::string VirtualBoardState(uint32_t number)
{
	const board_os::SocketDir dir = board_os::ResolveSocketDir(false);
	struct stat st {};
	if (!dir.path.empty() && ::stat(board_os::BoardSocketPath(dir.path, number).c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
		return "there (a vboard runs as board " + std::to_string(number) + ")";
	return "not there (no vboard runs as board " + std::to_string(number) + ")";
}

// Each socket board-N.sock of the set's directory.
std::vector<uint32_t> RunningVirtualBoards()
{
	std::vector<uint32_t> numbers;
	const board_os::SocketDir dir = board_os::ResolveSocketDir(false);
	DIR *entries = dir.path.empty() ? nullptr : ::opendir(dir.path.c_str());
	if (!entries)
		return numbers;
	while (const dirent *entry = ::readdir(entries)) {
		const std::string name = entry->d_name;
		uint32_t number = 0;
		const char *digits = name.c_str() + 6, *end = name.c_str() + name.size() - 5;
		if (name.size() <= 11 || name.compare(0, 6, "board-") != 0 || name.compare(name.size() - 5, 5, ".sock") != 0)
			continue;
		const auto [ptr, error] = std::from_chars(digits, end, number);
		// The number is turned back into a path and compared, which drops names that parse but are
		// spelt otherwise than BoardSocketPath spells them.
		if (error == std::errc() && ptr == end && board_os::BoardSocketPath(dir.path, number) == dir.path + "/" + name &&
		    VirtualBoardState(number).rfind("there", 0) == 0)
			numbers.push_back(number);
	}
	::closedir(entries);
	// readdir gives the entries in no set order.
	std::sort(numbers.begin(), numbers.end());
	return numbers;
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
