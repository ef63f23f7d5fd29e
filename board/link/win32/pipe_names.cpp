// The Windows side of socket_dir.h: a board's address is a pipe name with
// the user's name in it, so each user's boards are apart.
#include "link/socket_dir.h"

#include <algorithm>
#include <cstdlib>

#include "user_identity.h"
#include "utf8.h"

namespace board_os {
namespace {

// A whole pipe name is at most 256 characters.
constexpr std::size_t kMaxPipeName = 256;
constexpr const char kPipePrefix[] = "\\\\.\\pipe\\";
// Room left for "-board-4294967295".
constexpr std::size_t kBoardSuffix = 17;

// A pipe name may hold any character but a backslash; '/' and ':' are
// replaced too so that a path reads the same wherever it came from.
std::string PipeSafe(std::string text)
{
	std::replace_if(
	    text.begin(), text.end(), [](char c) { return c == '\\' || c == '/' || c == ':'; }, '_');
	return text;
}

std::string OverrideTag()
{
	const wchar_t *value = ::_wgetenv(Widen(kSocketDirVariable).c_str());
	return value && *value ? PipeSafe(Narrow(value)) : std::string();
}

} // namespace

SocketDir ResolveSocketDir(bool)
{
	const std::string user = CurrentUserName();
	if (user.empty())
		return {{}, "cannot tell this process's user name"};
	const std::string tag = OverrideTag();
	std::string name = "vboard-" + PipeSafe(user) + (tag.empty() ? "" : "-" + tag);
	if (Widen(kPipePrefix + name).size() + kBoardSuffix > kMaxPipeName)
		return {{}, std::string(kSocketDirVariable) + " is too long for a pipe name"};
	return {kPipePrefix + name, {}};
}

std::string BoardSocketPath(const std::string &dir, uint32_t board) { return dir + "-board-" + std::to_string(board); }

} // namespace board_os
