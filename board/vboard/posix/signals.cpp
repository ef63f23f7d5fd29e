/*
 * Blocks the termination signals and hands them out through a signalfd that is drained without
 * blocking.
 */
#include "signals.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace board_os {

Fd TerminationSignals()
{
	std::signal(SIGPIPE, SIG_IGN);
	sigset_t set;
	sigemptyset(&set);
	sigaddset(&set, SIGINT);
	sigaddset(&set, SIGTERM);
	// Unblocked, either signal would take its default action and end the process instead of
	// staying pending.
	sigprocmask(SIG_BLOCK, &set, nullptr);
	return Fd(::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
}

void DrainSignals(const Fd &signals)
{
	signalfd_siginfo info{};
	while (::read(signals.Get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
	}
}

void UsePreciseSleeps() { ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); }

} // namespace board_os
