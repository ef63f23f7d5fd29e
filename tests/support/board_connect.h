// The host's first steps with a board in the end-to-end tests of every
// platform: open board 0, initialise it, attach the module and the display,
// and clear it with the display on.
#pragma once

#include <gtest/gtest.h>

#include "brantor.h"
#include "lcd_api.h"

inline void ConnectBoard(BRT_HANDLE &handle)
{
	handle = BRT_Open(0);
	ASSERT_NE(handle, 0u);
	ASSERT_EQ(BRT_Initialize(handle), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDAttach(handle), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDInit(handle), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDWriteReg(handle, LCD_CLEAR), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDWriteReg(handle, LCD_DISPLAY_ON), BRT_SUCCESS);
}
