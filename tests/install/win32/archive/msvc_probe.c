/* A program built as an MSVC user builds it (clang in MSVC mode, lld-link),
 * without a C runtime: it puts "MSVC LINK" on line 1 of board 0 and exits
 * with the number of calls that failed. */
#include <quasel/brantor.h>
#include <quasel/lcd_api.h>

__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);

int main(void)
{
	unsigned int failures = 0;
	BRT_HANDLE board = BRT_Open(0);
	if (board == 0)
		return 100;
	failures += BRT_Initialize(board) != 0;
	failures += ATF_LCDAttach(board) != 0;
	failures += ATF_LCDInit(board) != 0;
	failures += ATF_LCDWriteReg(board, LCD_CLEAR) != 0;
	failures += ATF_LCDWriteReg(board, LCD_DISPLAY_ON) != 0;
	failures += ATF_LCDPuts(board, "MSVC LINK") != 0;
	failures += ATF_LCDDetach(board) != 0;
	failures += BRT_Close(board) != 0;
	return (int)failures;
}

/* The entry point the linker looks for by default, in place of the C
 * runtime's. */
void mainCRTStartup(void) { ExitProcess((unsigned int)main()); }
