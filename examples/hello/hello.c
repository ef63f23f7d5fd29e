/*
 * hello: puts "HELLO" on line 1 of the display on board 0.
 *
 * The whole sequence a program goes through with Quasel: open and
 * initialise the board, attach the module, initialise the display, clear it
 * and switch it on (initialisation leaves it off), write, then detach and
 * close, on every path that opened something.
 *
 * Build:  cc hello.c -o hello $(pkg-config --cflags --libs quasel)
 *    or:  cmake -S . -B build && cmake --build build   (find_package(Quasel))
 * Try it: vboard &   (the simulated board), then ./hello
 */
#include <stdio.h>

#include <quasel/brantor.h>
#include <quasel/lcd_api.h>

/* Prints what failed, with the result code's name and sentence: Quasel
 * names its own codes, the board library all the others. Returns 1, the
 * exit status of a failure. */
static int Failed(const char *call, int32_t result)
{
	const char *name = ATF_LCDErrorName(result);
	const char *sentence = ATF_LCDStrError(result);
	if (name == NULL) {
		name = BRT_ErrorName(result);
		sentence = BRT_StrError(result);
	}
	fprintf(stderr, "hello: %s failed: %s (%s)\n", call, name, sentence);
	return 1;
}

/* Everything between attaching and detaching the module. */
static int ShowHello(BRT_HANDLE board)
{
	int32_t result;
	if ((result = ATF_LCDInit(board)) != 0)
		return Failed("ATF_LCDInit", result);
	if ((result = ATF_LCDWriteReg(board, LCD_CLEAR)) != 0)
		return Failed("ATF_LCDWriteReg(LCD_CLEAR)", result);
	if ((result = ATF_LCDWriteReg(board, LCD_DISPLAY_ON)) != 0)
		return Failed("ATF_LCDWriteReg(LCD_DISPLAY_ON)", result);
	if ((result = ATF_LCDPuts(board, "HELLO")) != 0)
		return Failed("ATF_LCDPuts", result);
	return 0;
}

int main(void)
{
	BRT_HANDLE board;
	int32_t result;
	int status;

	board = BRT_Open(0);
	if (board == 0) {
		fprintf(stderr, "hello: board 0 is not plugged in, or another program holds it\n");
		return 1;
	}
	if ((result = BRT_Initialize(board)) != 0) {
		status = Failed("BRT_Initialize", result);
	} else if ((result = ATF_LCDAttach(board)) != 0) {
		status = Failed("ATF_LCDAttach", result);
	} else {
		status = ShowHello(board);
		if ((result = ATF_LCDDetach(board)) != 0 && status == 0)
			status = Failed("ATF_LCDDetach", result);
	}
	BRT_Close(board);
	return status;
}
