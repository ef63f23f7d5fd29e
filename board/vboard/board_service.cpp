/*
 * Decides which connection may drive the board and turns each request into a reply. The claim is
 * kept twice, in held_ and in the holder flag of the connection's Peer, so a connection's own Peer
 * must come with its requests and then go to Gone().
 */
#include "board_service.h"

#include "brantor.h"
#include "snapshot.h"

namespace vboard {

BoardService::BoardService(Board &board, Console &console, PictureMaker picture)
    : board_(board), console_(console), picture_(std::move(picture))
{
}

wire::Reply BoardService::Dispatch(Peer &peer, const wire::Request &request, bool &closeAfter)
{
	switch (request.op) {
	case wire::Op::Open:
		if (request.a != board_.Number())
			return {BRT_ERROR_NOT_FOUND, {}};
		// A holder that opens again succeeds; another connection is told the board is busy.
		if (held_ && !peer.holder)
			return {BRT_ERROR_BUSY, {}};
		held_ = peer.holder = true;
		console_.Trace("open");
		return {BRT_SUCCESS, {}};
	case wire::Op::Close:
		// Set before the holder check, so a connection that does not hold the board is refused and
		// ended too.
		closeAfter = true;
		if (!peer.holder)
			return {BRT_ERROR_ACCESS, {}};
		// With the flag cleared, a later Gone() for this connection cannot release the board from
		// under the next holder.
		held_ = peer.holder = false;
		console_.Trace("close");
		return {BRT_SUCCESS, {}};
	case wire::Op::Snapshot:
		return Snapshot(static_cast<wire::SnapshotKind>(request.a));
	default:
		if (!peer.holder)
			return {BRT_ERROR_ACCESS, {}};
		return board_.Handle(request);
	}
}

wire::Reply BoardService::Snapshot(wire::SnapshotKind kind) const
{
	if (kind == wire::SnapshotKind::Png) {
		if (!picture_)
			return {BRT_ERROR_NOT_SUPPORTED, {}};
		std::vector<uint8_t> png = picture_(board_.Display(), board_.Time());
		// The reply header counts towards kMaxPayload, so the picture may only fill what the
		// header leaves.
		if (png.empty() || png.size() > wire::kMaxPayload - wire::kReplyHeaderSize)
			return {BRT_ERROR_OVERFLOW, {}};
		return {BRT_SUCCESS, std::move(png)};
	}
	const std::string text = kind == wire::SnapshotKind::Json ? SnapshotJson(board_, held_) : LinesText(board_.Display());
	return {BRT_SUCCESS, std::vector<uint8_t>(text.begin(), text.end())};
}

void BoardService::Gone(const Peer &peer)
{
	if (peer.holder) {
		held_ = false;
		console_.Trace("host gone");
	}
}

void BoardService::Redraw()
{
	if (!console_.Draws() && !viewSink_)
		return;
	const hd44780::View view = board_.Display();
	if (viewSink_)
		viewSink_(view, board_.Time());
	if (!console_.Draws())
		return;
	const ModuleRuntime *module = board_.Module();
	std::string status = "board " + std::to_string(board_.Number()) + " \u00b7 " + std::to_string(view.geometry.columns) +
	                     "x" + std::to_string(view.geometry.rows) + " \u00b7 module " +
	                     (module ? module->Image().name + " running" : std::string("stopped")) +
	                     (held_ ? " \u00b7 held" : "");
	console_.Show(view, status);
}

} // namespace vboard
