/* A program from outside the project: opens board 0, attaches Quasel and
 * writes its argument on line 1. Built against an installed Quasel only.
 * SHOW_LINE_BARE_INCLUDES: the headers named as programs written before
 * they moved to quasel/ name them (show_line_bare.c). */
#include <stdio.h>

#ifdef SHOW_LINE_BARE_INCLUDES
#include "lcd_api.h"
#include "brantor.h"
#else
#include <quasel/lcd_api.h>
#include <quasel/brantor.h>
#endif

static int Check(const char *what, int32_t result)
{
	if (result != 0)
		fprintf(stderr, "show_line: %s failed: %ld\n", what, (long)result);
	return result == 0;
}

int main(int argc, char **argv)
{
	BRT_HANDLE board;
	int ok;
	if (argc != 2) {
		fprintf(stderr, "usage: show_line TEXT\n");
		return 2;
	}
	board = BRT_Open(0);
	if (board == 0) {
		fprintf(stderr, "show_line: no board 0\n");
		return 1;
	}
	ok = Check("BRT_Initialize", BRT_Initialize(board)) && Check("ATF_LCDAttach", ATF_LCDAttach(board)) &&
	     Check("ATF_LCDInit", ATF_LCDInit(board)) && Check("LCD_CLEAR", ATF_LCDWriteReg(board, LCD_CLEAR)) &&
	     Check("LCD_DISPLAY_ON", ATF_LCDWriteReg(board, LCD_DISPLAY_ON)) && Check("ATF_LCDPuts", ATF_LCDPuts(board, argv[1]));
	if (ok)
		ATF_LCDDetach(board);
	BRT_Close(board);
	return ok ? 0 : 1;
}
