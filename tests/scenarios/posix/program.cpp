// A scenario's program on Unix: forked, its output in a file of a private
// directory, reaped by its pid.
#include "program.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "temp_dir.h"

namespace scenarios {

struct Program::Process {
	board_testing::TempDir work;
	pid_t pid = -1;
	int exitStatus = -1;

	std::string Log() const { return work.Path() + "/output"; }
	std::string ErrorLog() const { return work.Path() + "/errors"; }

	void Reap(int options)
	{
		int status = 0;
		if (pid > 0 && ::waitpid(pid, &status, options) == pid) {
			exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
			pid = -1;
		}
	}
};

namespace {

std::string Contents(const std::string &path)
{
	std::ifstream in(path);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

} // namespace

Program::Program(const std::vector<std::string> &argv, const std::string &directory, const Environment &environment,
                 Streams streams)
    : process_(std::make_unique<Process>())
{
	const std::string log = process_->Log();
	const std::string errorLog = streams == Streams::Apart ? process_->ErrorLog() : log;
	std::vector<char *> args;
	for (const std::string &arg : argv)
		args.push_back(const_cast<char *>(arg.c_str()));
	args.push_back(nullptr);
	const pid_t pid = ::fork();
	if (pid == 0) {
		// Nothing to read: no scenario's program takes input from a terminal.
		const int in = ::open("/dev/null", O_RDONLY);
		const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		const int errors = errorLog == log ? out : ::open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		::dup2(in, STDIN_FILENO);
		::dup2(out, STDOUT_FILENO);
		::dup2(errors, STDERR_FILENO);
		for (const int fd : {in, out, errors}) // the program gets the three and no more of them
			if (fd > STDERR_FILENO)
				::close(fd);
		if (environment.only)
			::clearenv();
		for (const std::string &assignment : environment.variables)
			::putenv(const_cast<char *>(assignment.c_str()));
		if (::chdir(directory.c_str()) != 0)
			::_exit(126);
		::execv(args[0], args.data());
		::_exit(127);
	}
	process_->pid = pid;
}

Program::~Program()
{
	if (!Running())
		return;
	::kill(process_->pid, SIGCONT);
	::kill(process_->pid, SIGTERM);
	if (WaitForExit(Clock::now() + std::chrono::seconds(10)) < 0) {
		::kill(process_->pid, SIGKILL);
		process_->Reap(0);
	}
}

bool Program::Started() const { return process_->pid > 0 || process_->exitStatus >= 0; }

bool Program::Running()
{
	process_->Reap(WNOHANG);
	return process_->pid > 0;
}

int Program::WaitForExit(Clock::time_point deadline)
{
	// Its end comes as SIGCHLD, which the test program does not catch: asked
	// again every few milliseconds until the deadline.
	for (process_->Reap(WNOHANG); process_->pid > 0 && Clock::now() < deadline; process_->Reap(WNOHANG))
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	return process_->pid > 0 ? -1 : process_->exitStatus;
}

std::string Program::Output() const { return Contents(process_->Log()); }

std::string Program::Errors() const { return Contents(process_->ErrorLog()); }

} // namespace scenarios
