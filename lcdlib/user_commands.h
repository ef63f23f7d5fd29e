// The user-command codes that the ATF module on the board carries out.
#pragma once

#include <cstdint>

namespace quasel {

enum UserCommand : uint32_t {
	ATF_LCDCMD_SETPORT = 1,   // select the board port the display is wired to
	ATF_LCDCMD_READREG = 2,   // fetch the instruction register (status) for BRT_Read
	ATF_LCDCMD_READDATA = 3,  // fetch the data register for BRT_Read
	ATF_LCDCMD_WRITEREG = 4,  // write an instruction byte
	ATF_LCDCMD_WRITEDATA = 5, // write a character byte
	ATF_LCDCMD_INIT = 6,      // initialise the display controller
	ATF_LCDCMD_PUTS = 7,      // write a string from the current address
};

} // namespace quasel
