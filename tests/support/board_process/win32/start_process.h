// Starting a program on Windows from an argument list.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace board_testing {

// Starts `argv` with the given standard output (and error, with
// `withStderr`), or the inherited ones when `out` is null.
bool StartProcess(const std::vector<std::string> &argv, HANDLE out, bool withStderr, PROCESS_INFORMATION &info);

} // namespace board_testing
