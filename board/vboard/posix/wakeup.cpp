/*
 * Wakes a poll loop through an eventfd, whose counter stays readable until it is read.
 */
#include "wakeup.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace board_os {

Fd NewWakeup() { return Fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)); }

void Wake(const Fd &wakeup)
{
	const uint64_t one = 1;
	[[maybe_unused]] const ssize_t n = ::write(wakeup.Get(), &one, sizeof one);
}

} // namespace board_os
