// Where boards listen.
//
// Unix: sockets <dir>/board-N.sock, with <dir>
//   $XDG_RUNTIME_DIR/vboard, else /tmp/vboard-<uid> (the default directory)
//   <default directory>/<name>  with VBOARD_DIR=<name>, a name without '/':
//                               a private set of boards, the same from any
//                               current directory (e.g. one per test)
//   $VBOARD_DIR                 with a path from / (a relative path is refused:
//                               it would name another directory from each
//                               current directory)
// Each directory must be a real directory (not a symlink) owned by this user
// with no access for group or others; the board creates them 0700 if missing.
//
// Windows: named pipes \\.\pipe\vboard-<user>[-<tag>]-board-N, where
// <tag> is $VBOARD_DIR, a name without '/', '\' or ':' (not "." or "..")
// or a path from the root ("/x", "\x", "C:\x"; a relative one, "C:x"
// included, is refused), with every byte but a lower-case letter, a digit,
// '.', '_' and '-' as "%XX", so that different values never share a pipe
// (no directory is made); "dir" below is the part before "-board-N".
#pragma once

#include <cstdint>
#include <string>

namespace board_os {

inline constexpr const char kSocketDirVariable[] = "VBOARD_DIR";
// What the board and `vboard show` say after a socket path the system
// cannot take (Unix: longer than a socket address holds).
inline constexpr const char kSocketPathTooLong[] = "path too long for a socket";

struct SocketDir {
	std::string path;     // empty on failure
	std::string error;    // why, on failure: one line naming the directory
	bool missing = false; // on failure: the directory is not there (so no board is)
};

// The directory as chosen above. With `create`, missing directories are made
// (mode 0700); either way they are then checked for type, owner and mode.
SocketDir ResolveSocketDir(bool create);

// <dir>/board-<board>.sock
std::string BoardSocketPath(const std::string &dir, uint32_t board);

} // namespace board_os
