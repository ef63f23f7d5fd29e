// A real vboard.exe for tests and benchmarks on Windows: started with a
// pipe set of its own (VBOARD_DIR set to a tag unique to this process and
// object, for this process too, so the stand-in library finds it), and
// ended when the object goes.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "link/win32/kernel_handle.h"

namespace board_testing {

// The full path of a file in the directory of the running program.
std::string BesideThisProgram(const std::string &relative);

class BoardProcess {
public:
	// Starts `vboard.exe --board N` plus `extraArgs` and waits until its
	// pipe answers. With `tag` empty, a fresh tag is made.
	BoardProcess(std::string vboardExe, uint32_t board, std::vector<std::string> extraArgs = {}, std::string tag = {});
	~BoardProcess();
	BoardProcess(const BoardProcess &) = delete;
	BoardProcess &operator=(const BoardProcess &) = delete;

	bool Ready() const { return ready_; }
	const std::string &Tag() const { return tag_; }
	std::string PipeName() const;

	// Ends the process at once, as a crash would, and waits until it is gone.
	void Kill();
	// Stops and continues its only thread, as a board that hangs.
	void Suspend();
	void Resume();
	// Waits up to `limit` for it to end by itself; its exit code, or -1.
	int WaitForExit(std::chrono::milliseconds limit);

	// Runs `vboard.exe show [--json]` for this board and returns its output.
	std::string Show(bool json = false) const;
	// The visible lines as `vboard show` prints them.
	std::vector<std::string> Lines() const;

private:
	std::string exe_;
	uint32_t board_;
	std::string tag_;
	board_os::KernelHandle process_;
	board_os::KernelHandle thread_;
	bool ready_ = false;
};

// Runs `argv` (argv[0] the program's path) to completion and returns what
// it wrote to stdout (and stderr, with `withStderr`); `exitCode` gets its
// exit code (-1 when it could not run).
std::string RunAndCapture(const std::vector<std::string> &argv, int *exitCode = nullptr, bool withStderr = false);

// Sets VBOARD_DIR for this process and the processes it starts.
void UseBoardTag(const std::string &tag);

} // namespace board_testing
