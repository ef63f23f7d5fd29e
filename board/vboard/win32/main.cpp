// vboard.exe: a simulated USB board with an HD44780 display, in the
// foreground of a console. While it runs, board N is plugged in: its named
// pipe exists. When it ends, however it ends, the pipe goes with it.
#include <cstdint>
#include <cstdio>

#include "command_line.h"
#include "console.h"
#include "link/socket_dir.h"
#include "os/win32/console_output.h"
#include "link/win32/pipe_listener.h"
#include "os/win32/termination.h"
#include "pipe_server.h"

namespace {

int RunBoard(const vboard::Options &options)
{
	board_os::TerminationEvent();
	const board_os::SocketDir dir = board_os::ResolveSocketDir(true);
	if (dir.path.empty()) {
		std::fprintf(stderr, "vboard: %s\n", dir.error.c_str());
		return 1;
	}
	const std::string path = board_os::BoardSocketPath(dir.path, options.board);
	std::string error;
	auto listener = board_os::PipeListener::Listen(path, error);
	if (!listener) {
		std::fprintf(stderr, "vboard: %s\n", error.c_str());
		return 1;
	}

	vboard::SteadyBusClock clock;
	vboard::Board board(options.board, options.geometry, clock);
	vboard::Console console(stdout, board_os::PrepareOutput(stdout), options.trace);
	board.SetTraceSink([&console](const std::string &line) { console.Trace(line); });
	std::fprintf(stderr, "vboard: board %u plugged in at %s\n", options.board, path.c_str());

	vboard::PipeServer server(board, std::move(listener), console);
	const bool served = server.Run();
	std::fprintf(stderr, "vboard: board %u unplugged\n", options.board);
	return served ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
	// What goes to stdout, a pipe or a console, is UTF-8 as it stands.
	board_os::PrepareOutput(stdout);
	return vboard::RunCommandLine(argc, argv, RunBoard);
}
