/*
 * Answers PNG snapshots from a cached image that is rendered again only when the picture has
 * changed, and leaves the other kinds to TextSnapshots.
 */
#include "board_snapshots.h"

#include "brantor.h"
#include "picture_of_view.h"
#include "picture_png.h"

namespace vboard {

lcdpicture::LcdView BoardSnapshots::Picture() const { return board_picture::PictureOf(board_.Display(), board_.Time()); }

bool BoardSnapshots::Cheap(wire::SnapshotKind kind)
{
	return kind == wire::SnapshotKind::Png ? PngShows(Picture()) : TextSnapshots::Cheap(kind);
}

int32_t BoardSnapshots::Render(wire::SnapshotKind kind, bool held, std::vector<uint8_t> &data)
{
	if (kind != wire::SnapshotKind::Png)
		return TextSnapshots::Render(kind, held, data);
	Settle(held);
	lcdpicture::LcdView picture = Picture();
	if (!PngShows(picture)) {
		png_ = PicturePng(picture);
		pngPicture_ = std::move(picture);
	}
	// An empty png_ never counts as cached, so the next PNG request after a failed rendering tries
	// again.
	if (png_.empty())
		return BRT_ERROR_OVERFLOW;
	data.insert(data.end(), png_.begin(), png_.end());
	return BRT_SUCCESS;
}

} // namespace vboard
