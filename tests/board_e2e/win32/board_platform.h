// What the board's shared end-to-end tests expect of a board on Windows.
#pragma once

#include <cstdlib>
#include <windows.h>

namespace board_platform {

// The words of a second board refused the number of a running one.
constexpr const char *kBoardTakenWords = "another board is already running there";

// Windows has no signal for a broken pipe.
inline void LetBrokenPipesEndTheProgram() {}

// The address of the stand-in's exported function `name` (Brantor.dll is
// loaded with the test program, which imports it).
inline void *StandInExport(const char *name)
{
	return reinterpret_cast<void *>(::GetProcAddress(::GetModuleHandleA("Brantor.dll"), name));
}

// Sets (or with null, removes) an environment variable of this process, as
// the C runtime and the Windows calls see it.
inline void SetEnvironment(const char *name, const char *value)
{
	::_putenv_s(name, value ? value : "");
	::SetEnvironmentVariableA(name, value);
}

} // namespace board_platform
