#include "link/yield_cpu.h"

#include <windows.h>

namespace board_os {

void YieldCpu() { ::SwitchToThread(); }

} // namespace board_os
