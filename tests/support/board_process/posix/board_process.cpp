// A vboard process on Unix: forked and run with VBOARD_DIR set, ready once
// its socket is there.
#include "board_process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace board_testing {

struct BoardProcess::Process {
	pid_t pid = -1;
};

namespace {

constexpr std::chrono::milliseconds kStartLimit{10000};
constexpr std::chrono::milliseconds kTerminateLimit{10000};

bool IsSocket(const std::string &path)
{
	struct stat st {};
	return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

pid_t Spawn(const std::vector<std::string> &args)
{
	const pid_t pid = ::fork();
	if (pid == 0) {
		std::vector<char *> argv;
		for (const std::string &arg : args)
			argv.push_back(const_cast<char *>(arg.c_str()));
		argv.push_back(nullptr);
		::execv(argv[0], argv.data());
		::_exit(127);
	}
	return pid;
}

} // namespace

BoardProcess::BoardProcess(std::string exe, std::string boardSet, uint32_t board, std::vector<std::string> extraArgs)
    : exe_(std::move(exe)), set_(std::move(boardSet)), board_(board), process_(std::make_unique<Process>())
{
	::setenv("VBOARD_DIR", set_.c_str(), 1);
	std::vector<std::string> args{exe_, "--board", std::to_string(board_)};
	args.insert(args.end(), extraArgs.begin(), extraArgs.end());
	pid_t &pid = process_->pid;
	pid = Spawn(args);
	const auto giveUp = std::chrono::steady_clock::now() + kStartLimit;
	while (pid > 0 && std::chrono::steady_clock::now() < giveUp) {
		if (IsSocket(Address())) {
			ready_ = true;
			return;
		}
		if (::waitpid(pid, nullptr, WNOHANG) == pid)
			pid = -1;
		else
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
}

BoardProcess::~BoardProcess()
{
	const pid_t pid = process_->pid;
	if (pid <= 0)
		return;
	::kill(pid, SIGCONT);
	::kill(pid, SIGTERM);
	if (WaitForExit(kTerminateLimit) == -1 && process_->pid > 0) {
		// A board that ignores SIGTERM must not hang the test that started it.
		std::fprintf(stderr, "vboard %d did not end within %lld ms of SIGTERM; killed\n", static_cast<int>(pid),
		             static_cast<long long>(kTerminateLimit.count()));
		Kill();
	}
}

long BoardProcess::Pid() const { return process_->pid; }

std::string BoardProcess::Address() const { return set_ + "/board-" + std::to_string(board_) + ".sock"; }

void BoardProcess::Kill()
{
	if (process_->pid <= 0)
		return;
	::kill(process_->pid, SIGKILL);
	::waitpid(process_->pid, nullptr, 0);
	process_->pid = -1;
}

void BoardProcess::Suspend()
{
	if (process_->pid > 0)
		::kill(process_->pid, SIGSTOP);
}

void BoardProcess::Resume()
{
	if (process_->pid > 0)
		::kill(process_->pid, SIGCONT);
}

int BoardProcess::WaitForExit(std::chrono::milliseconds limit)
{
	const auto giveUp = std::chrono::steady_clock::now() + limit;
	while (process_->pid > 0 && std::chrono::steady_clock::now() < giveUp) {
		int status = 0;
		if (::waitpid(process_->pid, &status, WNOHANG) == process_->pid) {
			process_->pid = -1;
			return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return -1;
}

} // namespace board_testing
