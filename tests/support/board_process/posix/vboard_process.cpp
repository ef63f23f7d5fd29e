/*
 * Runs the board program as a child process and talks to it through signals, its socket and its
 * `show` command. The constructor forks the board and polls until the socket appears, the child
 * ends or time runs out. From then on pid_ is the shared state: it is positive while there is a
 * child to reap and -1 afterwards, which turns later signals and waits into no-ops. Show() and
 * Lines() start a second, short-lived process through RunAndCapture, which collects its output
 * from a pipe under a time limit.
 */
#include "vboard_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace board_testing {
namespace {

constexpr std::chrono::milliseconds kTerminateLimit{10000};
constexpr std::chrono::milliseconds kCommandLimit{60000};

std::vector<char *> Argv(const std::vector<std::string> &args)
{
	std::vector<char *> argv;
	// The pointers lead into the strings of `args`, which must outlive the result and stay
	// unchanged.
	for (const std::string &arg : args)
		argv.push_back(const_cast<char *>(arg.c_str()));
	argv.push_back(nullptr);
	return argv;
}

bool IsSocket(const std::string &path)
{
	struct stat st {};
	// lstat does not follow links, so a symbolic link to a socket does not count; a missing path
	// gives false.
	return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Reads `fd` to its end; kills the command's process group when it takes
// longer than any command a test runs should.
std::string ReadUntilEnd(int fd, pid_t group, const std::string &command)
{
	// One deadline covers the whole output, so a command that keeps printing cannot extend it.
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
				// From here on poll is skipped: the killed group's write ends close, and read
				// drains what is left up to the end.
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

VBoardProcess::VBoardProcess(std::string vboardExe, std::string socketDir, uint32_t board, std::vector<std::string> extraArgs)
    : exe_(std::move(vboardExe)), dir_(std::move(socketDir)), board_(board)
{
	::setenv("VBOARD_DIR", dir_.c_str(), 1);
	std::vector<std::string> args{exe_, "--board", std::to_string(board_)};
	args.insert(args.end(), extraArgs.begin(), extraArgs.end());
	// VBOARD_DIR is set before the fork so that the child inherits it.
	pid_ = ::fork();
	if (pid_ == 0) {
		auto argv = Argv(args);
		::execv(argv[0], argv.data());
		::_exit(127);
	}
	const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (std::chrono::steady_clock::now() < giveUp) {
		if (IsSocket(SocketPath())) {
			ready_ = true;
			return;
		}
		if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
			// The child ended before its socket appeared and has just been reaped. Its pid may be
			// reused, so it is forgotten and no later signal can go to it.
			pid_ = -1;
			return;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
}

VBoardProcess::~VBoardProcess()
{
	// A board stopped by a test would not act on SIGTERM until continued, so SIGCONT goes first.
	if (pid_ > 0) {
		::kill(pid_, SIGCONT);
		Terminate();
	}
}

std::string VBoardProcess::SocketPath() const { return dir_ + "/board-" + std::to_string(board_) + ".sock"; }

void VBoardProcess::Signal(int signal)
{
	if (pid_ <= 0)
		return;
	::kill(pid_, signal);
	if (signal == SIGKILL) {
		::waitpid(pid_, nullptr, 0);
		pid_ = -1;
	}
}

int VBoardProcess::Terminate()
{
	if (pid_ <= 0)
		return -1;
	::kill(pid_, SIGTERM);
	const pid_t pid = pid_;
	int status = WaitForExit(kTerminateLimit);
	// A pid that is still set tells a timeout from a board that has ended.
	if (status == -1 && pid_ > 0) {
		// A board that ignores SIGTERM must not hang the test that started it.
		std::fprintf(stderr, "vboard %d did not end within %lld ms of SIGTERM; killed\n", static_cast<int>(pid),
		             static_cast<long long>(kTerminateLimit.count()));
		::kill(pid_, SIGKILL);
		::waitpid(pid_, &status, 0);
		pid_ = -1;
	}
	return status;
}

int VBoardProcess::WaitForExit(std::chrono::milliseconds limit)
{
	const auto giveUp = std::chrono::steady_clock::now() + limit;
	while (pid_ > 0 && std::chrono::steady_clock::now() < giveUp) {
		int status = 0;
		if (::waitpid(pid_, &status, WNOHANG) == pid_) {
			pid_ = -1;
			// This is the raw status from waitpid, to be read with WIFEXITED and WEXITSTATUS, not
			// the exit code itself.
			return status;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return -1;
}

std::string VBoardProcess::Show(bool json) const
{
	std::vector<std::string> args{exe_, "show", "--board", std::to_string(board_)};
	if (json)
		args.push_back("--json");
	return RunAndCapture(args);
}

std::vector<std::string> VBoardProcess::Lines() const
{
	std::vector<std::string> lines;
	std::istringstream in(Show());
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	return lines;
}

std::string RunAndCapture(const std::vector<std::string> &argv, int *exitStatus)
{
	int pipeFds[2];
	// Both ends close on exec; only the copy that dup2 puts on stdout stays open in the command.
	if (::pipe2(pipeFds, O_CLOEXEC) != 0)
		return {};
	const pid_t pid = ::fork();
	if (pid == 0) {
		// A group of its own, so that a command that hangs goes with its children.
		::setpgid(0, 0);
		::dup2(pipeFds[1], STDOUT_FILENO);
		auto args = Argv(argv);
		::execv(args[0], args.data());
		::_exit(127);
	}
	::setpgid(pid, pid);
	::close(pipeFds[1]);
	// The parent's write end is closed by now, as otherwise the read would never see the end.
	// Parent and child both set the group, so it exists whichever of them runs first.
	const std::string out = ReadUntilEnd(pipeFds[0], pid, argv.front());
	::close(pipeFds[0]);
	int status = 0;
	::waitpid(pid, &status, 0);
	if (exitStatus)
		*exitStatus = status;
	return out;
}

} // namespace board_testing
