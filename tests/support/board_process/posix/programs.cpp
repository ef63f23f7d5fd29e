// Running a command and finding the running program's folder, on Unix.
#include "board_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace board_testing {
namespace {

constexpr std::chrono::milliseconds kCommandLimit{60000};

// Reads `fd` to its end; kills the command's process group when it takes
// longer than any command a test runs should.
std::string ReadUntilEnd(int fd, pid_t group, const std::string &command)
{
	const auto giveUp = std::chrono::steady_clock::now() + kCommandLimit;
	bool killed = false;
	std::string out;
	for (;;) {
		if (!killed) {
			const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
			pollfd p{fd, POLLIN, 0};
			const int ready = left.count() > 0 ? ::poll(&p, 1, static_cast<int>(left.count())) : 0;
			if (ready < 0)
				continue; // interrupted
			if (ready == 0) {
				std::fprintf(stderr, "%s still ran after %lld ms; killed\n", command.c_str(),
				             static_cast<long long>(kCommandLimit.count()));
				::kill(-group, SIGKILL);
				killed = true;
			}
		}
		char buffer[4096];
		const ssize_t n = ::read(fd, buffer, sizeof buffer);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return out;
		out.append(buffer, static_cast<std::size_t>(n));
	}
}

} // namespace

std::string RunAndCapture(const std::vector<std::string> &argv, int *exitCode, bool withStderr)
{
	if (exitCode)
		*exitCode = -1;
	int pipeFds[2];
	if (::pipe2(pipeFds, O_CLOEXEC) != 0)
		return {};
	const pid_t pid = ::fork();
	if (pid == 0) {
		// A group of its own, so that a command that hangs goes with its children.
		::setpgid(0, 0);
		::dup2(pipeFds[1], STDOUT_FILENO);
		if (withStderr)
			::dup2(pipeFds[1], STDERR_FILENO);
		std::vector<char *> args;
		for (const std::string &arg : argv)
			args.push_back(const_cast<char *>(arg.c_str()));
		args.push_back(nullptr);
		::execv(args[0], args.data());
		::_exit(127);
	}
	::setpgid(pid, pid);
	::close(pipeFds[1]);
	const std::string out = ReadUntilEnd(pipeFds[0], pid, argv.front());
	::close(pipeFds[0]);
	int status = 0;
	::waitpid(pid, &status, 0);
	if (exitCode && WIFEXITED(status))
		*exitCode = WEXITSTATUS(status);
	return out;
}

std::string BesideThisProgram(const std::string &relative)
{
	char path[4096];
	const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
	const std::string full = length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
	return full.substr(0, full.find_last_of('/') + 1) + relative;
}

bool EnterDirectory(const std::string &path) { return ::chdir(path.c_str()) == 0; }

} // namespace board_testing
