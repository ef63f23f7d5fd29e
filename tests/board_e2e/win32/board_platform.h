// What the board's shared end-to-end tests expect of a board on Windows.
#pragma once

namespace board_platform {

// A killed board is noticed within the transfer timeout: the pipe may
// break only once the host waits for its reply.
constexpr double kKilledBoardNoticedWithinSeconds = 1.5;

// The words of a second board refused the number of a running one.
constexpr const char *kBoardTakenWords = "another board is already running there";

// Windows has no signal for a broken pipe.
inline void LetBrokenPipesEndTheProgram() {}

} // namespace board_platform
