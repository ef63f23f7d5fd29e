// A program run for a scenario, from a folder of its choice and with an
// environment of its choice, its stdout and stderr kept in a file, and
// ended by its pid (SIGTERM, then SIGKILL) if it still runs when the object
// goes. posix/ forks it.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace scenarios {

using Clock = std::chrono::steady_clock;

// What a program gets in its environment.
struct Environment {
	std::vector<std::string> variables; // "NAME=VALUE"
	bool only = false;                  // these alone, not added to the test's own
};

class Program {
public:
	// Starts `argv` (argv[0] the program's path) from `directory`.
	Program(const std::vector<std::string> &argv, const std::string &directory, const Environment &environment = {});
	~Program();
	Program(const Program &) = delete;
	Program &operator=(const Program &) = delete;

	bool Started() const;
	bool Running();
	// Waits for it to end: its exit code, 128 + the signal that ended it, or
	// -1 when it still ran at `deadline`.
	int WaitForExit(Clock::time_point deadline);
	// What it wrote to stdout and stderr so far.
	std::string Output() const;

private:
	struct Process;
	std::unique_ptr<Process> process_;
};

} // namespace scenarios
