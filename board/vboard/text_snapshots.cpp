/*
 * Answers snapshot requests with text, settling the display before reading it.
 */
#include "text_snapshots.h"

#include <optional>

#include "brantor.h"
#include "snapshot.h"

namespace vboard {

bool TextSnapshots::Cheap(wire::SnapshotKind kind) { return kind != wire::SnapshotKind::Json; }

int32_t TextSnapshots::Render(wire::SnapshotKind kind, bool held, std::vector<uint8_t> &data)
{
	Settle(held);
	std::string text;
	// Declared out here because SnapshotJson gets a pointer to it.
	std::optional<SerialStatus> serial;
	switch (kind) {
	case wire::SnapshotKind::Lines: text = LinesText(board_.Display()); break;
	case wire::SnapshotKind::Json:
		if (serialStatus_)
			serial = serialStatus_();
		text = SnapshotJson(board_, held, serial ? &*serial : nullptr);
		break;
	default: return BRT_ERROR_NOT_SUPPORTED;
	}
	// Appends, so bytes already in `data` stay; an unsupported kind returns earlier and adds
	// nothing.
	data.insert(data.end(), text.begin(), text.end());
	return BRT_SUCCESS;
}

} // namespace vboard
