// A board on an I2C backpack (board/device/i2c), made from its line of the
// boards file; nothing when it does not open. Linux only (linux/): on
// Windows the boards file refuses an i2c line and this makes no board.
#pragma once

#include <memory>

#include "boards_file.h"
#include "module_runtime.h"
#include "open_board.h"

namespace brantor {

std::unique_ptr<OpenBoard> MakeI2cBoard(const boards::I2cBoard &board, atf::BusClock &clock);

} // namespace brantor
