/*
 * serial_holder: holds board 0 (a serial board of the boards file) and
 * writes to it until a call fails, as a program whose adapter goes away.
 * Prints "second open: N" (the handle a second BRT_Open of the board gave,
 * 0 when the line is this program's alone), "writing" once the first line
 * is on the display, then the names of the failing call's result and of
 * the next call's.
 */
#include <stdio.h>

#include <windows.h>

#include <quasel/brantor.h>
#include <quasel/lcd_api.h>

int main(void)
{
	BRT_HANDLE board = BRT_Open(0);
	int32_t result = 0;
	int i;
	if (board == 0) {
		printf("no board\n");
		return 1;
	}
	printf("second open: %u\n", (unsigned)BRT_Open(0));
	fflush(stdout);
	if (BRT_Initialize(board) != 0 || ATF_LCDAttach(board) != 0 || ATF_LCDInit(board) != 0 ||
	    ATF_LCDWriteReg(board, LCD_DISPLAY_ON) != 0 || ATF_LCDPuts(board, "HOLDING") != 0) {
		printf("no display\n");
		return 1;
	}
	printf("writing\n");
	fflush(stdout);
	for (i = 0; i < 6000 && result == 0; ++i) {
		Sleep(10);
		result = ATF_LCDWriteReg(board, LCD_HOME);
	}
	printf("%s then %s\n", BRT_ErrorName(result), BRT_ErrorName(ATF_LCDPuts(board, "x")));
	printf("close: %s\n", BRT_ErrorName(BRT_Close(board)));
	return 0;
}
