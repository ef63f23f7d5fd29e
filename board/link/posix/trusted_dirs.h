// Whether the directories on the way to a path can be changed by another
// user: each one, from / down, lexically and once symbolic links are
// resolved, must belong to this user or to root and be writable by no one
// else unless sticky (as /tmp). Otherwise another user could rename or
// replace a directory on the way and send the board's socket or serial
// link somewhere else.
#pragma once

#include <string>

namespace board_os {

// Empty when every directory from / to `dir` (included) passes; else one
// line naming the first that does not, e.g. "/srv/shared belongs to another
// user"; `missing` is set when the reason is that one is not there. A
// relative `dir` is taken from the current directory.
std::string UntrustedDirectory(const std::string &dir, bool &missing);

} // namespace board_os
