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

// Whether `text` starts with a drive ("C:").
bool StartsWithDrive(const std::string &text)
{
	return text.size() >= 2 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) && text[1] == ':';
}

// $VBOARD_DIR as on Unix: a name for a set of boards, or a path from the
// root ("/..." or "\..." (under Wine, a Unix path), "C:\...", "\\server\..."),
// either a tag in the pipe names as it is. A relative path ("a/b", "a\b",
// or a drive without a separator after it: "C:x") would name another set
// from each current directory and drive, as "." and ".." would; a ':' but
// a drive's names nothing.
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
	const std::string what = " (give a path from the root, or a name without '/', '\\' or ':' for a set of boards of your own)";
	if (text == "." || text == "..")
		return {{}, quoted + " is not a name for a set of boards" + what};
	const std::size_t afterDrive = StartsWithDrive(text) ? 2 : 0;
	if (text.find(':', afterDrive) != std::string::npos)
		return {{}, quoted + " is neither a name nor a path" + what};
	if (afterDrive < text.size() && (text[afterDrive] == '/' || text[afterDrive] == '\\'))
		return {text, {}};
	if (afterDrive > 0 || text.find_first_of("/\\") != std::string::npos)
		return {{}, quoted + " is a relative path, which names another set of boards from each current directory" + what};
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
