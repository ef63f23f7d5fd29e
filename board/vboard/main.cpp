// vboard: a simulated USB board with an HD44780 display, in the foreground.
// While it runs, board N is plugged in: its socket (Unix) or named pipe
// (Windows) exists. When it ends, it is unplugged.
#include <cstdio>

#include "command_line.h"
#include "run_board.h"
#include "text_output.h"

int main(int argc, char **argv)
{
	// What goes to stdout, a pipe or a console, is UTF-8 as it stands.
	board_os::PrepareOutput(stdout);
	return vboard::RunCommandLine(argc, argv, vboard::RunBoard);
}
