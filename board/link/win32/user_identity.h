// Who this process runs as, and whether another process runs as the same
// user: what keeps a board to the user who plugged it in.
#pragma once

#include <cstdint>
#include <string>

namespace board_os {

// The logon name of this process's user (UTF-8); empty when unknown.
std::string CurrentUserName();

// This process's user as a SID string ("S-1-5-21-..."); empty when unknown.
std::string CurrentUserSid();

// Whether process `pid` runs as this process's user. False when it cannot
// be told (no such process, or no right to look at it).
bool ProcessRunsAsCurrentUser(uint32_t pid);

} // namespace board_os
