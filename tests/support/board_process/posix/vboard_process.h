// A real vboard process for tests and benchmarks: started in a private
// socket directory of its own (VBOARD_DIR, set for this process too, so the
// stand-in library finds it), and ended when the object goes.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

#include "temp_dir.h"

namespace board_testing {

class VBoardProcess {
public:
	// Starts `vboard --board N` plus `extraArgs` with VBOARD_DIR = `socketDir`
	// and waits until its socket is there.
	VBoardProcess(std::string vboardExe, std::string socketDir, uint32_t board, std::vector<std::string> extraArgs = {});
	~VBoardProcess();
	VBoardProcess(const VBoardProcess &) = delete;
	VBoardProcess &operator=(const VBoardProcess &) = delete;

	bool Ready() const { return ready_; }
	pid_t Pid() const { return pid_; }
	std::string SocketPath() const;

	// Sends `signal`; for a fatal one, also reaps the process.
	void Signal(int signal);
	// Ends it with SIGTERM and returns its exit status (-1 when it was gone).
	int Terminate();
	// Waits up to `limit` for it to end by itself; its exit status, or -1
	// when it still runs (or was gone).
	int WaitForExit(std::chrono::milliseconds limit);

	// Runs `vboard show [--json]` for this board and returns its output.
	std::string Show(bool json = false) const;
	// The visible lines as `vboard show` prints them.
	std::vector<std::string> Lines() const;

private:
	std::string exe_;
	std::string dir_;
	uint32_t board_;
	pid_t pid_ = -1;
	bool ready_ = false;
};

// Runs `argv` to completion and returns what it wrote to stdout.
std::string RunAndCapture(const std::vector<std::string> &argv, int *exitStatus = nullptr);

} // namespace board_testing
