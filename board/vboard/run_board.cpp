/*
 * Brings a board up in a fixed order: the plug is prepared and put in at the board's socket path
 * before the clock, board and console are built, attached and served. A step that fails before
 * serving ends the run with its message on stderr and status 1.
 */
#include "run_board.h"

#include <cstdio>
#include <string>

#include "board.h"
#include "console.h"
#include "link/socket_dir.h"
#include "plug.h"
#include "text_output.h"

namespace vboard {
namespace {

int Fail(const std::string &error)
{
	std::fprintf(stderr, "vboard: %s\n", error.c_str());
	return 1;
}

} // namespace

int RunBoard(const Options &options)
{
	std::string error;
	// Declared before the board and console, so it is destroyed after them.
	Plug plug;
	if (!plug.Prepare(options, error))
		return Fail(error);
	const board_os::SocketDir dir = board_os::ResolveSocketDir(true);
	if (dir.path.empty())
		return Fail(dir.error);
	const std::string path = board_os::BoardSocketPath(dir.path, options.board);
	if (!plug.In(path, options.board, error))
		return Fail(error);

	atf::SteadyBusClock clock;
	Board board(options.board, options.geometry, clock);
	Console console(stdout, board_os::PrepareOutput(stdout), options.trace);
	if (options.trace)
		board.SetTraceSink([&console](const std::string &line) { console.Trace(line); });
	if (!plug.Attach(board, options, error))
		return Fail(error);
	std::fprintf(stderr, "vboard: board %u plugged in at %s\n", options.board, path.c_str());
	return plug.Serve(board, console, options) ? 0 : 1;
}

} // namespace vboard
