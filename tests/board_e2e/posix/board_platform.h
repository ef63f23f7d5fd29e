// What the board's shared end-to-end tests expect of a board on Unix.
#pragma once

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>

namespace board_platform {

// The words of a second board refused the number of a running one.
constexpr const char *kBoardTakenWords = "is already plugged in by another program at";

// A write to a board that has gone must not raise SIGPIPE in the host: left
// at its default, such a signal would end the test program.
inline void LetBrokenPipesEndTheProgram() { std::signal(SIGPIPE, SIG_DFL); }

// The address of the stand-in's exported function `name`.
inline void *StandInExport(const char *name) { return ::dlsym(RTLD_DEFAULT, name); }

// Sets (or, with null, removes) a variable of this process's environment,
// which the programs it starts inherit.
inline void SetEnvironment(const char *name, const char *value)
{
	if (value)
		::setenv(name, value, 1);
	else
		::unsetenv(name);
}

} // namespace board_platform
