// The board on Unix: plugged in as a socket in the socket directory, served
// by the poll loop of server.cpp (with the live window when asked for), and
// unplugged on every way out: the window's toolkit ends the process itself
// when the display goes away.
#include "plug.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "live_window.h"
#include "link/posix/unix_socket.h"
#include "serial_port.h"
#include "server.h"
#include "signals.h"

namespace vboard {
namespace {

// The plugged-in board's socket, for unplugging on every way out.
struct PluggedBoard {
	char socketPath[4096] = {};
	board_os::SocketIdentity socket;
	uint32_t board = 0;
};
PluggedBoard g_plugged;
// The serial adapter, whose link goes with the board.
SerialPort *g_serial = nullptr;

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

} // namespace

struct Plug::State {
	board_os::Fd signals;
	board_os::Fd listener;
	board_os::SocketIdentity socket;
	std::string path;
	uint32_t number = 0;
	std::unique_ptr<SerialPort> serial;
};

Plug::Plug() : state_(std::make_unique<State>()) {}

// Unplugs a board whose run ended early; the serial port, if any, is gone by now.
Plug::~Plug()
{
	Unplug();
	g_serial = nullptr;
}

bool Plug::Prepare(const Options &options, std::string &error)
{
	// Loads the window's toolkit before the unplugging is registered with
	// atexit(), so that it runs before the toolkit's own exit handlers.
	if (options.window && !WindowAvailable(error))
		return false;
	state_->signals = board_os::TerminationSignals();
	board_os::UsePreciseSleeps();
	return true;
}

bool Plug::In(const std::string &path, uint32_t number, std::string &error)
{
	if (board_os::ConnectLocal(path).Valid()) {
		error = "board " + std::to_string(number) + " is already plugged in by another program at " + path +
		        " (end that one, or pick another number with --board N)";
		return false;
	}
	state_->listener = board_os::ListenLocal(path, error, state_->socket);
	if (!state_->listener.Valid())
		return false;
	state_->path = path;
	state_->number = number;
	return true;
}

bool Plug::Attach(Board &board, const Options &options, std::string &error)
{
	if (!options.serial.empty() && !(state_->serial = SerialPort::Open(board, options.serial, *options.framing, error))) {
		board_os::RemoveSocketIfOwn(state_->path.c_str(), state_->socket);
		return false;
	}
	g_serial = state_->serial.get();
	return true;
}

bool Plug::Serve(Board &board, Console &console, const Options &options)
{
	SerialPort *serial = state_->serial.get();
	if (serial)
		std::fprintf(stderr, "vboard: serial adapter at %s (%s, ConnectionType=%s)\n", serial->Status().path.c_str(),
		             serial->Status().device.c_str(), serial->Status().framing.c_str());
	UnplugOnExit(state_->path, state_->socket, state_->number);

	Server server(board, std::move(state_->listener), std::move(state_->signals), console);
	if (serial)
		server.AttachSerial(*serial);
	if (options.window)
		ServeWithWindow(server, options.board);
	else
		server.Run();
	Unplug();
	g_serial = nullptr;
	state_->serial.reset();
	return true;
}

} // namespace vboard
