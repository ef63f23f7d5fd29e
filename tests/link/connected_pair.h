// Two ends of one connection of the platform's transport, made as its board
// and host make them, for the conformance suite: on POSIX a board socket in
// a private directory, connected with ConnectLocal and accepted; on Windows
// a named pipe of this process (a host connects only to a vboard.exe's
// instances, so the suite's pipe is served by itself), both ends
// synchronous as a host's end is.
#pragma once

#include <memory>
#include <string>

#include "link/transport.h"

namespace link_testing {

struct ConnectedPair {
	board_os::Connection host;
	board_os::Connection board;
};

// Where the suite's boards listen: a path no board uses.
class PairMaker {
public:
	PairMaker();
	~PairMaker();
	PairMaker(const PairMaker &) = delete;
	PairMaker &operator=(const PairMaker &) = delete;

	// A new connection; both ends invalid when it cannot be made.
	ConnectedPair Make();

	// A path where no board is.
	std::string NoBoardPath() const;

private:
	struct Place;
	std::unique_ptr<Place> place_;
};

} // namespace link_testing
