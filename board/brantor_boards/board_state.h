// What brantor-boards says of one board: whether its device is there and
// free, held by another program, or what is wrong with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "boards_file.h"

namespace brantor_boards {

// "free", "busy: another program holds it", "no such device", ...
std::string StateOf(const boards::BoardEntry &entry);

// Platform parts: whether virtual board `number` runs, and what an I2C
// device node is like (Linux).
std::string VirtualBoardState(uint32_t number);
// The virtual boards that run now (each vboard of this user's set), by number.
std::vector<uint32_t> RunningVirtualBoards();
std::string I2cDeviceState(const std::string &device);

} // namespace brantor_boards
