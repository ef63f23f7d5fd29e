/*
 * custom_chars: defines the eight user glyphs of the display as a bar graph
 * (glyph n lit in its bottom n+1 rows) and shows them on line 1 of board 0,
 * with a caption on line 2.
 *
 * The controller keeps eight glyphs in its CGRAM, 8 bytes each, one byte a
 * row of 5 dots (bit 4 is the left dot). Instruction 0x40 | address moves
 * the write address into CGRAM; each ATF_LCDWriteData then writes one row
 * and moves on. Character codes 0-7 show the glyphs; they cannot go through
 * ATF_LCDPuts (0 ends a string), so they are written one by one.
 *
 * Build:  cc custom_chars.c -o custom_chars $(pkg-config --cflags --libs quasel)
 *    or:  cmake -S . -B build && cmake --build build   (find_package(Quasel))
 * Try it: vboard &   (the simulated board), then ./custom_chars
 */
#include <stdio.h>

#include <quasel/brantor.h>
#include <quasel/lcd_api.h>

#define GLYPHS 8
#define ROWS 8
#define SET_CGRAM_ADDRESS 0x40
#define SET_DDRAM_ADDRESS 0x80

static int Failed(const char *call, int32_t result)
{
	const char *name = ATF_LCDErrorName(result);
	const char *sentence = ATF_LCDStrError(result);
	if (name == NULL) {
		name = BRT_ErrorName(result);
		sentence = BRT_StrError(result);
	}
	fprintf(stderr, "custom_chars: %s failed: %s (%s)\n", call, name, sentence);
	return 1;
}

/* Glyph `glyph` of the bar graph: its bottom glyph+1 rows lit. */
static uint8_t BarRow(int glyph, int row) { return row >= ROWS - 1 - glyph ? 0x1F : 0x00; }

static int DefineGlyphs(BRT_HANDLE board)
{
	int32_t result;
	int glyph, row;
	if ((result = ATF_LCDWriteReg(board, SET_CGRAM_ADDRESS | 0)) != 0)
		return Failed("ATF_LCDWriteReg(CGRAM address 0)", result);
	for (glyph = 0; glyph < GLYPHS; ++glyph)
		for (row = 0; row < ROWS; ++row)
			if ((result = ATF_LCDWriteData(board, BarRow(glyph, row))) != 0)
				return Failed("ATF_LCDWriteData(glyph row)", result);
	return 0;
}

static int ShowGlyphs(BRT_HANDLE board)
{
	int32_t result;
	int glyph;
	/* Back to display data: line 1, column 1. */
	if ((result = ATF_LCDWriteReg(board, SET_DDRAM_ADDRESS | 0x00)) != 0)
		return Failed("ATF_LCDWriteReg(line 1)", result);
	for (glyph = 0; glyph < GLYPHS; ++glyph)
		if ((result = ATF_LCDWriteData(board, (uint8_t)glyph)) != 0)
			return Failed("ATF_LCDWriteData(glyph)", result);
	if ((result = ATF_LCDWriteReg(board, LCD_LINE2)) != 0)
		return Failed("ATF_LCDWriteReg(LCD_LINE2)", result);
	if ((result = ATF_LCDPuts(board, "CGRAM glyphs 0-7")) != 0)
		return Failed("ATF_LCDPuts", result);
	return 0;
}

static int Run(BRT_HANDLE board)
{
	int32_t result;
	if ((result = ATF_LCDInit(board)) != 0)
		return Failed("ATF_LCDInit", result);
	if ((result = ATF_LCDWriteReg(board, LCD_CLEAR)) != 0)
		return Failed("ATF_LCDWriteReg(LCD_CLEAR)", result);
	if ((result = ATF_LCDWriteReg(board, LCD_DISPLAY_ON)) != 0)
		return Failed("ATF_LCDWriteReg(LCD_DISPLAY_ON)", result);
	if (DefineGlyphs(board) != 0)
		return 1;
	return ShowGlyphs(board);
}

int main(void)
{
	BRT_HANDLE board;
	int32_t result;
	int status;

	board = BRT_Open(0);
	if (board == 0) {
		fprintf(stderr, "custom_chars: board 0 is not plugged in, or another program holds it\n");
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
