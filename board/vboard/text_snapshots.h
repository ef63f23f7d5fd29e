// The snapshots every board answers: its visible lines and its state as
// JSON. A build that can draw the display adds the picture (BoardSnapshots);
// without one, a picture snapshot is not supported.
#pragma once

#include <functional>

#include "board.h"
#include "peer_service.h"
#include "serial_adapter.h"

namespace vboard {

class TextSnapshots : public SnapshotSource {
public:
	explicit TextSnapshots(const Board &board) : board_(board) {}

	bool Cheap(wire::SnapshotKind kind) override;
	int32_t Render(wire::SnapshotKind kind, bool held, std::vector<uint8_t> &data) override;
	// The serial adapter's state for the JSON, on a board that has one.
	void SetSerialStatus(std::function<SerialStatus()> status) { serialStatus_ = std::move(status); }
	// What brings the display up to date before a snapshot: on a board with
	// a serial adapter, the bytes a peer that has closed left on their way.
	void SetSettle(std::function<void(bool held)> settle) { settle_ = std::move(settle); }

protected:
	void Settle(bool held)
	{
		if (settle_)
			settle_(held);
	}

	const Board &board_;
	std::function<SerialStatus()> serialStatus_;
	std::function<void(bool held)> settle_;
};

} // namespace vboard
