// A real board process for tests and benchmarks, the same on every
// platform: vboard (posix/) or vboard.exe under Wine or Windows (win32/),
// started in a private set of boards (VBOARD_DIR, set for this process too,
// so the stand-in library finds it), and ended when the object goes.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace board_testing {

class BoardProcess {
public:
	// Starts `exe --board N` plus `extraArgs` with VBOARD_DIR = `boardSet`
	// (BoardSet::Name()) and waits until a host can reach it.
	BoardProcess(std::string exe, std::string boardSet, uint32_t board, std::vector<std::string> extraArgs = {});
	// Continues it if stopped and ends it (on Unix first with SIGTERM).
	~BoardProcess();
	BoardProcess(const BoardProcess &) = delete;
	BoardProcess &operator=(const BoardProcess &) = delete;

	bool Ready() const { return ready_; }
	// Its process id; -1 once it has ended.
	long Pid() const;
	// Where hosts reach it: the path of its socket, or the name of its pipe.
	std::string Address() const;

	// Ends it at once, as a crash would, and waits until it is gone.
	void Kill();
	// Stops and continues it, as a board that hangs.
	void Suspend();
	void Resume();
	// Waits up to `limit` for it to end by itself: its exit code, or -1 when
	// it still runs, was gone or was ended by a signal.
	int WaitForExit(std::chrono::milliseconds limit);

	// Runs `vboard show [--json]` for this board and returns its output.
	std::string Show(bool json = false) const;
	// The visible lines as `vboard show` prints them.
	std::vector<std::string> Lines() const;

private:
	struct Process; // the platform's hold on the running process
	std::string exe_;
	std::string set_;
	uint32_t board_;
	std::unique_ptr<Process> process_;
	bool ready_ = false;
};

// Runs `argv` (argv[0] the program's path) to completion and returns what
// it wrote to stdout (and stderr, with `withStderr`); `exitCode` gets its
// exit code (-1 when it could not run or was ended by a signal). A command
// that runs for more than a minute is killed.
std::string RunAndCapture(const std::vector<std::string> &argv, int *exitCode = nullptr, bool withStderr = false);

// The full path of `relative` from the folder of the running program.
std::string BesideThisProgram(const std::string &relative);

// Makes `path` the current directory; false when it cannot be.
bool EnterDirectory(const std::string &path);

} // namespace board_testing
