// The one place where the stand-in makes a board of each kind: board `n`
// as the boards file names it, or virtual board `n` when the file does not
// name it (no file: every board is virtual).
#pragma once

#include <cstdint>
#include <memory>

#include "boards_file.h"
#include "open_board.h"

namespace brantor {

// Null when the board cannot be opened now: not there, held by another
// program, or named by a boards file that has a bad line or cannot be read.
std::unique_ptr<OpenBoard> OpenBoardNumber(uint32_t number);

// The board of one good line of the boards file.
std::unique_ptr<OpenBoard> MakeBoard(const boards::BoardEntry &entry);

} // namespace brantor
