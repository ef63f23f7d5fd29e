// A program run for a scenario, from a folder of its choice and with an
// environment of its choice, its stdout and stderr kept in a file (or in
// one each), and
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

// Where its stderr goes: with its stdout, as a user sees both, or apart,
// for a test of what goes where.
enum class Streams { Together, Apart };

class Program {
public:
	// Starts `argv` (argv[0] the program's path) from `directory`.
	Program(const std::vector<std::string> &argv, const std::string &directory, const Environment &environment = {},
	        Streams streams = Streams::Together);
	~Program();
	Program(const Program &) = delete;
	Program &operator=(const Program &) = delete;

	bool Started() const;
	bool Running();
	// Waits for it to end: its exit code, 128 + the signal that ended it, or
	// -1 when it still ran at `deadline`.
	int WaitForExit(Clock::time_point deadline);
	// What it wrote to stdout and stderr so far (stdout alone with
	// Streams::Apart).
	std::string Output() const;
	// What it wrote to stderr so far with Streams::Apart (empty with Together).
	std::string Errors() const;

private:
	struct Process;
	std::unique_ptr<Process> process_;
};

} // namespace scenarios
