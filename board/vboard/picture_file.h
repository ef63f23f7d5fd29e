// Writing the display's picture for `vboard show --png PATH` (builds with
// pictures only): into a new file in PATH's directory, renamed over PATH
// once complete, so that PATH is never half written and a link at PATH is
// replaced, never followed. PATH must be a regular file or nothing: a
// FIFO, a device, a socket or a directory there is refused.
#pragma once

#include <string>
#include <string_view>

namespace vboard {

// Why `path` cannot take the picture; empty when it can (checked before the
// board is asked, and again by the rename).
std::string PictureTargetProblem(const std::string &path);

// Writes `bytes` as above; false with `error` set (one line naming PATH).
bool WritePictureFile(const std::string &path, std::string_view bytes, std::string &error);

} // namespace vboard
