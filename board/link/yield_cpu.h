// Giving the CPU to another thread that is ready to run, if there is one:
// for a loop that looks for work without sleeping, so that on a machine
// with one CPU the thread it waits for still runs.
#pragma once

namespace board_os {

void YieldCpu();

} // namespace board_os
