// Where boards listen.
//
// Unix: sockets <dir>/board-N.sock, with <dir> one of
//   $VBOARD_DIR                 (an override, e.g. one directory per test)
//   $XDG_RUNTIME_DIR/vboard
//   /tmp/vboard-<uid>
// The directory must be a real directory (not a symlink) owned by this user
// with no access for group or others; the board creates it 0700 if missing.
//
// Windows: named pipes \\.\pipe\vboard-<user>[-<tag>]-board-N, where
// <tag> is $VBOARD_DIR with path separators and colons as '_' (no directory
// is made); "dir" below is the part before "-board-N".
#pragma once

#include <cstdint>
#include <string>

namespace board_os {

inline constexpr const char kSocketDirVariable[] = "VBOARD_DIR";

struct SocketDir {
	std::string path;     // empty on failure
	std::string error;    // why, on failure: one line naming the directory
	bool missing = false; // on failure: the directory is not there (so no board is)
};

// The directory as chosen above. With `create`, a missing directory is made
// (mode 0700); either way it is then checked for type, owner and mode.
SocketDir ResolveSocketDir(bool create);

// <dir>/board-<board>.sock
std::string BoardSocketPath(const std::string &dir, uint32_t board);

} // namespace board_os
