// What each platform does its own way to run the board: making it visible
// to hosts and serving them (posix/plug.cpp: a Unix socket and a poll loop;
// win32/plug.cpp: named pipes and a wait on their events). RunBoard calls
// these in order; the board is unplugged when the Plug goes, however the
// run ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "board.h"
#include "console.h"
#include "options.h"

namespace vboard {

class Plug {
public:
	Plug();
	~Plug();
	Plug(const Plug &) = delete;
	Plug &operator=(const Plug &) = delete;

	// Readies the process before any thread starts: termination requests
	// become something the server waits on, and what `options` asks for that
	// may fail (the window's toolkit) is loaded.
	bool Prepare(const Options &options, std::string &error);
	// Makes board `number` visible to hosts at `path`: false when it cannot
	// be, or another program has that board plugged in.
	bool In(const std::string &path, uint32_t number, std::string &error);
	// Opens the other ways `board` is reached that `options` names (the
	// serial adapter); false, and the board unplugged, when one fails.
	bool Attach(Board &board, const Options &options, std::string &error);
	// Serves the hosts until the process is asked to end, then unplugs the
	// board. False when serving broke off.
	bool Serve(Board &board, Console &console, const Options &options);

private:
	struct State;
	std::unique_ptr<State> state_;
};

} // namespace vboard
