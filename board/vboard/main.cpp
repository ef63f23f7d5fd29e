// vboard: a simulated USB board with an HD44780 display, in the foreground.
// While it runs, board N is plugged in; when it ends, it is unplugged.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "command_line.h"
#include "console.h"
#include "live_window.h"
#include "os/signals.h"
#include "link/socket_dir.h"
#include "link/posix/unix_socket.h"
#include "serial_port.h"
#include "server.h"

namespace {

// The plugged-in board's socket, for unplugging on every way out: the
// window's toolkit ends the process itself when the display goes away.
struct PluggedBoard {
	char socketPath[4096] = {};
	board_os::SocketIdentity socket;
	uint32_t board = 0;
};
PluggedBoard g_plugged;
// The serial adapter, whose link goes with the board.
vboard::SerialPort *g_serial = nullptr;

// Removes the board's socket, unless its path names another board's socket
// by now (someone removed ours and a new board took the path).
void Unplug()
{
	if (g_serial)
		g_serial->RemoveLink();
	if (g_plugged.socketPath[0] == '\0')
		return;
	board_os::RemoveSocketIfOwn(g_plugged.socketPath, g_plugged.socket);
	g_plugged.socketPath[0] = '\0';
	std::fprintf(stderr, "vboard: board %u unplugged\n", g_plugged.board);
}

// The process is ending through exit() while the board is still plugged in
// (the window's toolkit does that when its display goes away): unplug, then
// end at once. The board's thread still runs, and the destructors of static
// objects that exit() would go on to run must not race it.
void UnplugAndEndAtOnce()
{
	if (g_plugged.socketPath[0] == '\0')
		return;
	Unplug();
	std::fflush(nullptr);
	::_exit(1);
}

void UnplugOnExit(const std::string &path, const board_os::SocketIdentity &socket, uint32_t board)
{
	std::snprintf(g_plugged.socketPath, sizeof g_plugged.socketPath, "%s", path.c_str());
	g_plugged.socket = socket;
	g_plugged.board = board;
	std::atexit(UnplugAndEndAtOnce);
}

int RunBoard(const vboard::Options &options)
{
	std::string error;
	// Loads the window's toolkit before the unplugging below is registered
	// with atexit(), so that it runs before the toolkit's own exit handlers.
	if (options.window && !vboard::WindowAvailable(error)) {
		std::fprintf(stderr, "vboard: %s\n", error.c_str());
		return 1;
	}
	board_os::Fd signals = board_os::TerminationSignals();
	board_os::UsePreciseSleeps();
	const board_os::SocketDir dir = board_os::ResolveSocketDir(true);
	if (dir.path.empty()) {
		std::fprintf(stderr, "vboard: %s\n", dir.error.c_str());
		return 1;
	}
	const std::string path = board_os::BoardSocketPath(dir.path, options.board);
	if (board_os::ConnectLocal(path).Valid()) {
		std::fprintf(stderr,
		             "vboard: board %u is already plugged in by another program at %s "
		             "(end that one, or pick another number with --board N)\n",
		             options.board, path.c_str());
		return 1;
	}
	board_os::SocketIdentity socket;
	board_os::Fd listener = board_os::ListenLocal(path, error, socket);
	if (!listener.Valid()) {
		std::fprintf(stderr, "vboard: %s\n", error.c_str());
		return 1;
	}

	vboard::SteadyBusClock clock;
	vboard::Board board(options.board, options.geometry, clock);
	vboard::Console console(stdout, ::isatty(STDOUT_FILENO) == 1, options.trace);
	if (options.trace)
		board.SetTraceSink([&console](const std::string &line) { console.Trace(line); });
	std::unique_ptr<vboard::SerialPort> serial;
	if (!options.serial.empty() && !(serial = vboard::SerialPort::Open(board, options.serial, error))) {
		std::fprintf(stderr, "vboard: %s\n", error.c_str());
		board_os::RemoveSocketIfOwn(path.c_str(), socket);
		return 1;
	}
	g_serial = serial.get();
	std::fprintf(stderr, "vboard: board %u plugged in at %s\n", options.board, path.c_str());
	if (serial)
		std::fprintf(stderr, "vboard: serial adapter at %s (%s)\n", serial->Status().path.c_str(),
		             serial->Status().device.c_str());
	UnplugOnExit(path, socket, options.board);

	vboard::Server server(board, std::move(listener), std::move(signals), console);
	if (serial)
		server.AttachSerial(*serial);
	if (options.window)
		vboard::ServeWithWindow(server, options.board);
	else
		server.Run();
	Unplug();
	g_serial = nullptr;
	return 0;
}

} // namespace

int main(int argc, char **argv) { return vboard::RunCommandLine(argc, argv, RunBoard); }
