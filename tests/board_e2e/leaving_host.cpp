// leaving_host TEXT: a host that opens board 0, puts TEXT on line 1 through
// Quasel and ends without closing anything, as a program that crashes or
// forgets: no handle closed, no exit handlers run. Exit code 0 when every
// call succeeded.
#include <cstdio>
#include <cstdlib>

#include "brantor.h"
#include "lcd_api.h"

int main(int argc, char **argv)
{
	if (argc != 2)
		return 2;
	const BRT_HANDLE h = BRT_Open(0);
	const bool ok = h != 0 && BRT_Initialize(h) == 0 && ATF_LCDAttach(h) == 0 && ATF_LCDInit(h) == 0 &&
	                ATF_LCDWriteReg(h, LCD_DISPLAY_ON) == 0 && ATF_LCDPuts(h, argv[1]) == 0;
	std::fflush(nullptr);
	std::_Exit(ok ? 0 : 1);
}
