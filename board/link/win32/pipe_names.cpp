// The Windows side of socket_dir.h: a board's address is a pipe name with
// the user's name in it, so each user's boards are apart.
#include "link/socket_dir.h"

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

// A pipe name may hold any character but a backslash, and the system
// compares pipe names without regard to case: what goes into one is
// written with lower-case letters, digits, '.', '_' and '-' as they are and
// every other byte as "%XX", so that different texts never name the same
// pipe.
std::string TagPart(const std::string &text)
{
	std::string safe;
	for (const char c : text) {
		const auto byte = static_cast<unsigned char>(c);
		if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '.' || byte == '_' || byte == '-') {
			safe += c;
			continue;
		}
		safe += '%';
		safe += "0123456789ABCDEF"[byte >> 4];
		safe += "0123456789ABCDEF"[byte & 0xF];
	}
	return safe;
}

// A user name holds no backslash, '/' or ':' (and one account's name is
// the same whatever its case): taken as it is, any of those made '_'.
std::string UserPart(std::string user)
{
	for (char &c : user)
		if (c == '\\' || c == '/' || c == ':')
			c = '_';
	return user;
}

// $VBOARD_DIR, a name for a set of boards: a path (with '/', '\' or a
// drive's ':') would name another set from each current directory and
// drive, as "." and ".." would.
struct Tag {
	std::string text;
	std::string error;
};

Tag OverrideTag()
{
	const wchar_t *value = ::_wgetenv(Widen(kSocketDirVariable).c_str());
	if (!value || !*value)
		return {};
	const std::string text = Narrow(value);
	const std::string quoted = std::string(kSocketDirVariable) + "=" + text;
	if (text == "." || text == "..")
		return {{}, quoted + " is not a name for a set of boards (pick a name without '/', '\\' or ':')"};
	if (text.find_first_of("/\\:") != std::string::npos)
		return {{}, quoted + " is a path, which names no set of boards on Windows (pick a name without '/', '\\' or ':')"};
	return {text, {}};
}

} // namespace

SocketDir ResolveSocketDir(bool)
{
	const std::string user = CurrentUserName();
	if (user.empty())
		return {{}, "cannot tell this process's user name"};
	const Tag tag = OverrideTag();
	if (!tag.error.empty())
		return {{}, tag.error};
	std::string name = "vboard-" + UserPart(user) + (tag.text.empty() ? "" : "-" + TagPart(tag.text));
	if (Widen(kPipePrefix + name).size() + kBoardSuffix > kMaxPipeName)
		return {{}, std::string(kSocketDirVariable) + " is too long for a pipe name"};
	return {kPipePrefix + name, {}};
}

std::string BoardSocketPath(const std::string &dir, uint32_t board) { return dir + "-board-" + std::to_string(board); }

} // namespace board_os
