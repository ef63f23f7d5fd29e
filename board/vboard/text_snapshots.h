// The snapshots every board answers: its visible lines and its state as
// JSON. A build that can draw the display adds the picture (BoardSnapshots);
// without one, a picture snapshot is not supported.
#pragma once

#include "board.h"
#include "peer_service.h"

namespace vboard {

class TextSnapshots : public SnapshotSource {
public:
	explicit TextSnapshots(const Board &board) : board_(board) {}

	bool Cheap(wire::SnapshotKind kind) override;
	int32_t Render(wire::SnapshotKind kind, bool held, std::vector<uint8_t> &data) override;

protected:
	const Board &board_;
};

} // namespace vboard
