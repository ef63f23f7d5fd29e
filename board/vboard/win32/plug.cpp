// The board on Windows: plugged in as its named pipe, served by the wait
// loop of pipe_server.cpp. When the process ends, however it ends, the pipe
// goes with it.
#include "plug.h"

#include <cstdio>

#include "link/win32/pipe_listener.h"
#include "pipe_server.h"
#include "termination.h"

namespace vboard {

struct Plug::State {
	std::unique_ptr<board_os::PipeListener> listener;
	uint32_t number = 0;
};

Plug::Plug() : state_(std::make_unique<State>()) {}

Plug::~Plug() = default;

bool Plug::Prepare(const Options &, std::string &)
{
	board_os::TerminationEvent();
	return true;
}

bool Plug::In(const std::string &path, uint32_t number, std::string &error)
{
	state_->listener = board_os::PipeListener::Listen(path, error);
	state_->number = number;
	if (!state_->listener)
		return false;
	for (const std::string &note : state_->listener->Notes())
		std::fprintf(stderr, "vboard: %s\n", note.c_str());
	return true;
}

// The options that need another way in (--serial, --window) are refused by
// the command line of this build.
bool Plug::Attach(Board &, const Options &, std::string &) { return true; }

bool Plug::Serve(Board &board, Console &console, const Options &)
{
	PipeServer server(board, std::move(state_->listener), console);
	const bool served = server.Run();
	std::fprintf(stderr, "vboard: board %u unplugged\n", state_->number);
	return served;
}

} // namespace vboard
