#include "i2c_board.h"

namespace brantor {

// Windows has no /dev/i2c: the boards file takes no i2c line there.
std::unique_ptr<OpenBoard> MakeI2cBoard(const boards::I2cBoard &, atf::BusClock &) { return nullptr; }

} // namespace brantor
