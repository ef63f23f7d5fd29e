/*
 * Runs the vboard program as a child process and captures what its show command prints. The
 * constructor forks the child and waits for its socket to appear. After that pid_ carries the
 * state: it is positive while there is a child to signal or reap, and becomes -1 once the child is
 * reaped, so that a process id the system may have reused is never signalled. Show and Lines start
 * a separate, short-lived process through RunAndCapture.
 */
#include "vboard_process.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace board_testing {
namespace {

// The pointers borrow from args, which must stay alive and unchanged until execv; the closing null
// marks the end of the list for it.
std::vector<char *> Argv(const std::vector<std::string> &args)
{
	std::vector<char *> argv;
	for (const std::string &arg : args)
		argv.push_back(const_cast<char *>(arg.c_str()));
	argv.push_back(nullptr);
	return argv;
}

bool IsSocket(const std::string &path)
{
	struct stat st {};
	return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

TempDir::TempDir()
{
	const char *tmp = std::getenv("TMPDIR");
	std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vboard-test-XXXXXX";
	// mkdtemp fills in the X's in place. If it fails, path_ stays empty and the destructor removes
	// nothing.
	if (::mkdtemp(pattern.data()))
		path_ = pattern;
}

TempDir::~TempDir()
{
	std::error_code ignored;
	if (!path_.empty())
		std::filesystem::remove_all(path_, ignored);
}

VBoardProcess::VBoardProcess(std::string vboardExe, std::string socketDir, uint32_t board,
                             std::vector<std::string> extraArgs)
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
	// The wait ends in one of three ways: the socket appears, the child exits early and is reaped,
	// or ten seconds pass and the child is left running without ready_ being set.
	const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (std::chrono::steady_clock::now() < giveUp) {
		if (IsSocket(SocketPath())) {
			ready_ = true;
			return;
		}
		if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
			pid_ = -1;
			return;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
}

VBoardProcess::~VBoardProcess()
{
	// A stopped child would not act on SIGTERM, and the waitpid in Terminate would block, so it is
	// continued first.
	if (pid_ > 0) {
		::kill(pid_, SIGCONT);
		Terminate();
	}
}

std::string VBoardProcess::SocketPath() const
{
	return dir_ + "/board-" + std::to_string(board_) + ".sock";
}

void VBoardProcess::Signal(int signal)
{
	if (pid_ <= 0)
		return;
	::kill(pid_, signal);
	// Only SIGKILL is followed by a reap here; after other signals the child is left to Terminate
	// or WaitForExit.
	if (signal == SIGKILL) {
		::waitpid(pid_, nullptr, 0);
		pid_ = -1;
	}
}

// Returns the raw wait status, not the exit code: exit code 3 comes back as 768 on Linux. -1 means
// there was no child.
int VBoardProcess::Terminate()
{
	if (pid_ <= 0)
		return -1;
	::kill(pid_, SIGTERM);
	int status = 0;
	::waitpid(pid_, &status, 0);
	pid_ = -1;
	return status;
}

int VBoardProcess::WaitForExit(std::chrono::milliseconds limit)
{
	const auto giveUp = std::chrono::steady_clock::now() + limit;
	while (pid_ > 0 && std::chrono::steady_clock::now() < giveUp) {
		int status = 0;
		if (::waitpid(pid_, &status, WNOHANG) == pid_) {
			pid_ = -1;
			return status;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	// Also reached when the limit passes; the child then still runs and pid_ is kept.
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
	// Close-on-exec drops both pipe ends in the new program, while the copy dup2 puts on standard
	// output stays open.
	if (::pipe2(pipeFds, O_CLOEXEC) != 0)
		return {};
	const pid_t pid = ::fork();
	if (pid == 0) {
		::dup2(pipeFds[1], STDOUT_FILENO);
		auto args = Argv(argv);
		::execv(args[0], args.data());
		::_exit(127);
	}
	::close(pipeFds[1]);
	std::string out;
	char buffer[4096];
	// The end of the output is seen only because the parent has closed its own write end. Reading
	// comes before waitpid, since a child blocked on a full pipe would never exit.
	for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
		out.append(buffer, static_cast<std::size_t>(n));
	::close(pipeFds[0]);
	int status = 0;
	::waitpid(pid, &status, 0);
	if (exitStatus)
		*exitStatus = status;
	return out;
}

} // namespace board_testing
