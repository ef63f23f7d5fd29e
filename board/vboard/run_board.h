// Running the board: the same steps on every platform, with the platform's
// own way of plugging it in and serving its hosts (plug.h).
#pragma once

#include "options.h"

namespace vboard {

// Plugs board `options.board` in, serves its hosts until the process is asked
// to end, and unplugs it. Returns the process's exit status.
int RunBoard(const Options &options);

} // namespace vboard
