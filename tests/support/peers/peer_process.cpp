#include "peer_process.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace board_testing {

PeerProcess::PeerProcess(const std::vector<std::string> &argv)
{
	if (argv.empty())
		return;
	// posix_spawn takes non-const pointers, so they point into this copy.
	std::vector<std::string> args = argv;
	std::vector<char *> pointers;
	for (std::string &arg : args)
		pointers.push_back(arg.data());
	pointers.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
	if (posix_spawn(&pid_, pointers[0], &actions, nullptr, pointers.data(), environ) != 0)
		pid_ = -1;
	posix_spawn_file_actions_destroy(&actions);
}

void PeerProcess::Wait()
{
	if (pid_ > 0)
		::waitpid(pid_, nullptr, 0);
	pid_ = -1;
}

PeerProcess::~PeerProcess()
{
	if (pid_ <= 0)
		return;
	::kill(pid_, SIGTERM);
	::waitpid(pid_, nullptr, 0);
}

} // namespace board_testing
