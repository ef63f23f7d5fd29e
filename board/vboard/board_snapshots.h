// The snapshots a running board answers: its lines, its state as JSON, and
// its picture as PNG, kept from one request to the next while the picture
// stays the same (rendering one costs about as much as a hundred commands).
#pragma once

#include <optional>

#include "lcd_view.h"
#include "text_snapshots.h"

namespace vboard {

class BoardSnapshots final : public TextSnapshots {
public:
	explicit BoardSnapshots(const Board &board) : TextSnapshots(board) {}

	bool Cheap(wire::SnapshotKind kind) override;
	int32_t Render(wire::SnapshotKind kind, bool held, std::vector<uint8_t> &data) override;

private:
	// Whether the cached PNG shows `picture`.
	bool PngShows(const lcdpicture::LcdView &picture) const { return !png_.empty() && picture == pngPicture_; }
	// What the glass shows now, blink phase included.
	lcdpicture::LcdView Picture() const;

	lcdpicture::LcdView pngPicture_;
	std::vector<uint8_t> png_;
};

} // namespace vboard
