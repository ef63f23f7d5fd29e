/*
 * read_back: writes a line, then reads back what the display holds: the busy
 * flag and address counter (ATF_LCDReadReg) and the 20 characters of line 1
 * (ATF_LCDReadData), and prints them.
 *
 * The instruction register reads as busy flag (bit 7) and address counter
 * (bits 0-6): after "READ BACK" at line 1 the counter stands at 0x09. A
 * data read gives the byte at the address counter and moves it on, as a
 * write does; instruction 0x80 | address puts the counter back to the
 * start of line 1 first.
 *
 * Build:  cc read_back.c -o read_back $(pkg-config --cflags --libs quasel)
 *    or:  cmake -S . -B build && cmake --build build   (find_package(Quasel))
 * Try it: vboard &   (the simulated board), then ./read_back
 */
#include <stdio.h>

#include <quasel/brantor.h>
#include <quasel/lcd_api.h>

#define LINE_LENGTH 20
#define SET_DDRAM_ADDRESS 0x80

static int Failed(const char *call, int32_t result)
{
	const char *name = ATF_LCDErrorName(result);
	const char *sentence = ATF_LCDStrError(result);
	if (name == NULL) {
		name = BRT_ErrorName(result);
		sentence = BRT_StrError(result);
	}
	fprintf(stderr, "read_back: %s failed: %s (%s)\n", call, name, sentence);
	return 1;
}

static int WriteLine(BRT_HANDLE board)
{
	int32_t result;
	if ((result = ATF_LCDInit(board)) != 0)
		return Failed("ATF_LCDInit", result);
	if ((result = ATF_LCDWriteReg(board, LCD_CLEAR)) != 0)
		return Failed("ATF_LCDWriteReg(LCD_CLEAR)", result);
	if ((result = ATF_LCDWriteReg(board, LCD_DISPLAY_ON)) != 0)
		return Failed("ATF_LCDWriteReg(LCD_DISPLAY_ON)", result);
	if ((result = ATF_LCDPuts(board, "READ BACK")) != 0)
		return Failed("ATF_LCDPuts", result);
	return 0;
}

static int PrintStatus(BRT_HANDLE board)
{
	uint8_t status;
	int32_t result;
	if ((result = ATF_LCDReadReg(board, &status)) != 0)
		return Failed("ATF_LCDReadReg", result);
	printf("busy flag: %d\n", (status & 0x80) != 0);
	printf("address counter: 0x%02X\n", (unsigned)(status & 0x7F));
	return 0;
}

static int PrintLine1(BRT_HANDLE board)
{
	char line[LINE_LENGTH + 1];
	uint8_t byte;
	int32_t result;
	int column;
	if ((result = ATF_LCDWriteReg(board, SET_DDRAM_ADDRESS | 0x00)) != 0)
		return Failed("ATF_LCDWriteReg(line 1)", result);
	for (column = 0; column < LINE_LENGTH; ++column) {
		if ((result = ATF_LCDReadData(board, &byte)) != 0)
			return Failed("ATF_LCDReadData", result);
		line[column] = (char)byte;
	}
	line[LINE_LENGTH] = '\0';
	printf("line 1: \"%s\"\n", line);
	return 0;
}

static int Run(BRT_HANDLE board)
{
	if (WriteLine(board) != 0 || PrintStatus(board) != 0)
		return 1;
	return PrintLine1(board);
}

int main(void)
{
	BRT_HANDLE board;
	int32_t result;
	int status;

	board = BRT_Open(0);
	if (board == 0) {
		fprintf(stderr, "read_back: board 0 is not plugged in, or another program holds it\n");
		return 1;
	}
	if ((result = BRT_Initialize(board)) != 0) {
		status = Failed("BRT_Initialize", result);
	} else if ((result = ATF_LCDAttach(board)) != 0) {
		status = Failed("ATF_LCDAttach", result);
	} else {
		status = Run(board);
		if ((result = ATF_LCDDetach(board)) != 0 && status == 0)
			status = Failed("ATF_LCDDetach", result);
	}
	BRT_Close(board);
	return status;
}
