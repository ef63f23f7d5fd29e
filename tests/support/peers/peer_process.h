// A helper program (a hostile peer, say) run for a test or a benchmark,
// its output thrown away, ended when the object goes.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace board_testing {

class PeerProcess {
public:
	// Starts `argv` (argv[0] the program's path); with no arguments, nothing.
	explicit PeerProcess(const std::vector<std::string> &argv);
	~PeerProcess();
	PeerProcess(const PeerProcess &) = delete;
	PeerProcess &operator=(const PeerProcess &) = delete;

	bool Running() const { return pid_ > 0; }
	// Waits until it ends by itself (a hostile peer ends after its SECONDS).
	void Wait();

private:
	pid_t pid_ = -1;
};

} // namespace board_testing
