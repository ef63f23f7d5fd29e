#include "board_snapshots.h"

#include "brantor.h"
#include "picture_of_view.h"
#include "picture_png.h"
#include "snapshot.h"

namespace vboard {

lcdpicture::LcdView BoardSnapshots::Picture() const
{
	return board_picture::PictureOf(board_.Display(), board_.Time());
}

bool BoardSnapshots::Cheap(wire::SnapshotKind kind)
{
	switch (kind) {
	case wire::SnapshotKind::Json: return false;
	case wire::SnapshotKind::Png: return PngShows(Picture());
	default: return true;
	}
}

int32_t BoardSnapshots::Render(wire::SnapshotKind kind, bool held, std::vector<uint8_t> &data)
{
	switch (kind) {
	case wire::SnapshotKind::Lines: {
		const std::string text = LinesText(board_.Display());
		data.insert(data.end(), text.begin(), text.end());
		return BRT_SUCCESS;
	}
	case wire::SnapshotKind::Json: {
		const std::string text = SnapshotJson(board_, held);
		data.insert(data.end(), text.begin(), text.end());
		return BRT_SUCCESS;
	}
	case wire::SnapshotKind::Png: {
		lcdpicture::LcdView picture = Picture();
		if (!PngShows(picture)) {
			png_ = PicturePng(picture);
			pngPicture_ = std::move(picture);
		}
		if (png_.empty())
			return BRT_ERROR_OVERFLOW;
		data.insert(data.end(), png_.begin(), png_.end());
		return BRT_SUCCESS;
	}
	}
	return BRT_ERROR_NOT_SUPPORTED;
}

} // namespace vboard
