// A symbolic link that names a device of ours (a pseudo-terminal's slave)
// at a path the user chose, made and removed without ever following what
// is at that path.
//
// The link's directory must be the user's own or root's, and nobody else
// may rename or remove entries in it: not writable by group or others, or
// sticky (as /tmp). Whatever is at the path is never opened: a file, a
// device, or a link to anything other than a vanished pseudo-terminal (one a
// vboard that died left behind) is left alone and the link refused.
#pragma once

#include <string>

namespace board_os {

// Makes `path` a symbolic link to `target`; false with `error` set (one
// line naming the path) when the path or its directory is refused.
bool MakeDeviceLink(const std::string &path, const std::string &target, std::string &error);

// Removes `path` only while it is our own link to `target`.
void RemoveDeviceLinkIfOwn(const std::string &path, const std::string &target);

} // namespace board_os
