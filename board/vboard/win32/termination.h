// Termination requests on Windows (Ctrl+C, Ctrl+Break, the console window
// closing, logoff, shutdown) as an event a wait loop can include.
#pragma once

namespace board_os {

// An event that becomes signalled when one arrives; it lives as long as the
// process. Installs the console handler on first use.
void *TerminationEvent();

} // namespace board_os
