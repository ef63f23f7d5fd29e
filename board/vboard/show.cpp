/*
 * Asks a running board for one snapshot over its local connection, then prints it or saves it as a
 * picture. ShowCommand picks the kind from the options, and FetchSnapshot carries one request and
 * one reply. Each step that fails leaves its message in `error`, which ShowCommand prints before
 * it returns 1.
 */
#include "show.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "link/transport.h"
#include "link/socket_dir.h"
#include "picture_file.h"
#include "text_output.h"

namespace vboard {
namespace {

std::string NoBoard(uint32_t board)
{
	const std::string number = std::to_string(board);
	return "no board " + number + " is plugged in (start one with: vboard --board " + number + ")";
}

} // namespace

bool FetchSnapshot(uint32_t board, wire::SnapshotKind kind, std::string &bytes, std::string &error)
{
	const board_os::SocketDir dir = board_os::ResolveSocketDir(false);
	if (dir.path.empty()) {
		// A missing socket directory means no board has been started, so it reads the same as an
		// absent board.
		error = dir.missing ? NoBoard(board) : dir.error;
		return false;
	}
	const std::string path = board_os::BoardSocketPath(dir.path, board);
	// The deadline is a fixed point in time, so reconnects share these two seconds instead of
	// starting them afresh.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
	const std::vector<uint8_t> frame = wire::EncodeRequest({wire::Op::Snapshot, static_cast<uint32_t>(kind), 0, 0, {}});
	uint8_t prefix[wire::kLengthSize];
	board_os::Connection fd;
	// As the board library does: a connection that the board closes before
	// it answers (a newcomer it had no room for) is made again.
	for (board_os::IoStatus status = board_os::IoStatus::Closed; status == board_os::IoStatus::Closed;) {
		// Cleared so that the ENAMETOOLONG test below cannot see a value left by an earlier call.
		errno = 0;
		fd = board_os::ConnectLocal(path, deadline);
		if (!fd.Valid()) {
			// A path no socket can have is named as the board names it.
			error = errno == ENAMETOOLONG ? path + ": " + board_os::kSocketPathTooLong : NoBoard(board);
			return false;
		}
		if (!board_os::PeerIsSameUser(fd)) {
			error = "board " + std::to_string(board) + " at " + path + " is run by another user";
			return false;
		}
		status = board_os::SendAll(fd, frame.data(), frame.size(), deadline);
		if (status == board_os::IoStatus::Ok)
			status = board_os::ReceiveExact(fd, prefix, sizeof prefix, deadline);
		// Closed repeats the loop, so once the deadline has passed it becomes Timeout, which ends
		// the retries with an error.
		if (status == board_os::IoStatus::Closed && std::chrono::steady_clock::now() >= deadline)
			status = board_os::IoStatus::Timeout;
		if (status != board_os::IoStatus::Ok && status != board_os::IoStatus::Closed) {
			error = "board " + std::to_string(board) + " did not answer";
			return false;
		}
	}
	const auto length = wire::PayloadLength(prefix);
	// An invalid length gives an empty buffer, and the test below then fails before anything is
	// received into it.
	std::vector<uint8_t> payload(length.value_or(0));
	if (!length || board_os::ReceiveExact(fd, payload.data(), payload.size(), deadline) != board_os::IoStatus::Ok) {
		error = "board " + std::to_string(board) + " sent a broken reply";
		return false;
	}
	const auto reply = wire::DecodeReply(payload);
	// A reply can decode and still carry a refusal, such as BRT_ERROR_NOT_SUPPORTED when
	// TextSnapshots is asked for a picture.
	if (!reply || reply->result != 0) {
		error = "board " + std::to_string(board) + " refused the snapshot";
		return false;
	}
	bytes.assign(reply->data.begin(), reply->data.end());
	return true;
}

int ShowCommand(const Options &options)
{
	// A picture path wins over `json` when both are set.
	const auto kind = !options.png.empty() ? wire::SnapshotKind::Png
	                  : options.json       ? wire::SnapshotKind::Json
	                                       : wire::SnapshotKind::Lines;
	std::string bytes;
	std::string error;
	bool done = true;
	if constexpr (kHasPictures) {
		// The target is checked before the board is asked, and the chain stops at the first
		// failure, keeping that step's message.
		if (kind == wire::SnapshotKind::Png)
			done = (error = PictureTargetProblem(options.png)).empty() && FetchSnapshot(options.board, kind, bytes, error) &&
			       WritePictureFile(options.png, bytes, error);
	}
	if (kind != wire::SnapshotKind::Png)
		done = FetchSnapshot(options.board, kind, bytes, error);
	if (!done) {
		std::fprintf(stderr, "vboard show: %s\n", error.c_str());
		return 1;
	}
	if (kind != wire::SnapshotKind::Png)
		board_os::WriteText(stdout, bytes);
	return 0;
}

} // namespace vboard
