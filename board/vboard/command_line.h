// vboard's command line, the same on every platform: usage errors, --help,
// --version and `show` here; plugging the board in is the platform's.
#pragma once

#include "options.h"

namespace vboard {

// Parses argv and does what it asks; `runBoard` plugs the board in and
// serves. The process's exit status (2 on a usage error).
int RunCommandLine(int argc, char **argv, int (*runBoard)(const Options &));

} // namespace vboard
