// vboard: a simulated USB board with an HD44780 display, in the foreground.
// While it runs, board N is plugged in; when it ends, it is unplugged.
#include <cstdio>
#include <unistd.h>

#include "console.h"
#include "options.h"
#include "os/signals.h"
#include "os/socket_dir.h"
#include "server.h"
#include "show.h"

namespace {

int Show(const vboard::Options &options)
{
	std::string text;
	std::string error;
	if (!vboard::FetchSnapshot(options.board, options.json, text, error)) {
		std::fprintf(stderr, "vboard show: %s\n", error.c_str());
		return 1;
	}
	std::fputs(text.c_str(), stdout);
	return 0;
}

int RunBoard(const vboard::Options &options)
{
	board_os::Fd signals = board_os::TerminationSignals();
	board_os::UsePreciseSleeps();
	const board_os::SocketDir dir = board_os::ResolveSocketDir(true);
	if (dir.path.empty()) {
		std::fprintf(stderr, "vboard: %s\n", dir.error.c_str());
		return 1;
	}
	const std::string path = board_os::BoardSocketPath(dir.path, options.board);
	std::string error;
	board_os::Fd listener = board_os::ListenLocal(path, error);
	if (!listener.Valid()) {
		std::fprintf(stderr, "vboard: %s\n", error.c_str());
		return 1;
	}

	vboard::SteadyBusClock clock;
	vboard::Board board(options.board, options.geometry, clock);
	vboard::Console console(stdout, ::isatty(STDOUT_FILENO) == 1, options.trace);
	board.SetTraceSink([&console](const std::string &line) { console.Trace(line); });
	std::fprintf(stderr, "vboard: board %u plugged in at %s\n", options.board, path.c_str());

	vboard::Server server(board, std::move(listener), std::move(signals), console);
	server.Run();
	::unlink(path.c_str());
	std::fprintf(stderr, "vboard: board %u unplugged\n", options.board);
	return 0;
}

} // namespace

int main(int argc, char **argv)
{
	vboard::Options options;
	std::string error;
	if (!vboard::ParseOptions(argc, argv, options, error)) {
		std::fprintf(stderr, "vboard: %s\n%s", error.c_str(), vboard::kUsage);
		return 2;
	}
	return options.show ? Show(options) : RunBoard(options);
}
