// A local board over an I2C backpack on any bus: the display brought to
// 4-bit mode by instruction as the board opens, before the module's Init
// can run on it; nothing when the start-up fails on the bus.
#pragma once

#include <memory>

#include "backpack_port.h"
#include "i2c_bus.h"
#include "open_board.h"

namespace brantor {

std::unique_ptr<OpenBoard> MakeI2cLocalBoard(std::unique_ptr<i2c::I2cBus> bus, i2c::BackpackOptions options,
                                             atf::BusClock &clock);

} // namespace brantor
