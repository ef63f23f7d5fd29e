/*
 * Gives other ready threads a turn; the caller itself stays runnable.
 */
#include "link/yield_cpu.h"

#include <sched.h>

namespace board_os {

void YieldCpu() { ::sched_yield(); }

} // namespace board_os
