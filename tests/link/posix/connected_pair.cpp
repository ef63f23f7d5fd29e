/*
 * Makes pairs over a Unix socket in a temporary directory; the listener opened with the maker
 * serves each Make, which connects first and then accepts.
 */
#include "connected_pair.h"

#include "link/posix/unix_socket.h"
#include "temp_dir.h"

namespace link_testing {

struct PairMaker::Place {
	board_testing::TempDir dir;
	board_os::Fd listener;
	// Built from dir, so dir has to stay declared above it.
	std::string path = dir.Path() + "/board";
};

PairMaker::PairMaker() : place_(std::make_unique<Place>())
{
	std::string error;
	board_os::SocketIdentity identity;
	place_->listener = board_os::ListenLocal(place_->path, error, identity);
}

PairMaker::~PairMaker() = default;

ConnectedPair PairMaker::Make()
{
	ConnectedPair pair;
	pair.host = board_os::ConnectLocal(place_->path);
	if (pair.host.Valid())
		pair.board = board_os::Connection(board_os::AcceptLocal(place_->listener).Release());
	if (!pair.board.Valid())
		pair.host.Reset();
	return pair;
}

std::string PairMaker::NoBoardPath() const { return place_->dir.Path() + "/none"; }

} // namespace link_testing
