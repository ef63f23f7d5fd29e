/*
 * Turns icon resources into pixmaps and PNG files, decoding each image it uses to ARGB first.
 * Handles take the nearest image for the big and the small size and are cached by id. The PNG
 * export wants an exact width and stays with QImage, which, unlike QPixmap, needs no GUI
 * application.
 */
#include "qt/icon.h"

#include <QImage>
#include <map>
#include <memory>

#include "afx/winapp.h"

namespace afx_detail {
namespace {

int HexDigit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	return -1; // transparent
}

// The image closest to size, scaled to it when none has that size.
QPixmap PixmapOfSize(const afxres::Icon &icon, int size)
{
	const afxres::IconImage *best = nullptr;
	for (const auto &image : icon.images) {
		// The strict comparison lets the first image win a tie: for size 32, images of 48 and 16
		// are equally far and the one listed first is used.
		if (!best || std::abs(image.width - size) < std::abs(best->width - size))
			best = &image;
	}
	if (!best)
		return QPixmap();
	QImage decoded = DecodeIconImage(*best);
	if (decoded.width() != size)
		decoded = decoded.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
	return QPixmap::fromImage(decoded);
}

} // namespace

QImage DecodeIconImage(const afxres::IconImage &image)
{
	if (image.encoded) {
		QImage decoded;
		decoded.loadFromData(image.encoded, static_cast<int>(image.encodedSize));
		return decoded.convertToFormat(QImage::Format_ARGB32);
	}
	QImage decoded(image.width, image.height, QImage::Format_ARGB32);
	decoded.fill(Qt::transparent);
	if (!image.pixels)
		return decoded;
	const char *p = image.pixels;
	for (int y = 0; y < image.height; ++y) {
		// The rows follow each other without a separator, so p runs on across them. Data that ends
		// early leaves the remaining pixels transparent.
		for (int x = 0; x < image.width && *p; ++x, ++p) {
			const int index = HexDigit(*p);
			// The palette holds no alpha, so it is added here: 0xFF8000 becomes 0xFFFF8000.
			if (index >= 0)
				decoded.setPixel(x, y, 0xFF000000u | image.palette[static_cast<size_t>(index)]);
		}
	}
	return decoded;
}

HICON LoadIconResource(UINT id)
{
	// Shared for the life of the process, as loaded icons are on the original
	// platform; never destroyed, so no pixmap outlives the toolkit at exit.
	static auto &loaded = *new std::map<UINT, std::unique_ptr<HICON__>>;
	const auto found = loaded.find(id);
	if (found != loaded.end())
		return found->second.get();
	const afxres::Icon *resource = afxres::FindIcon(id);
	// A miss is not cached, so an icon registered later is still found.
	if (!resource || resource->images.empty())
		return nullptr;
	auto handle = std::make_unique<HICON__>();
	handle->id = id;
	handle->big = PixmapOfSize(*resource, GetSystemMetrics(SM_CXICON));
	handle->small = PixmapOfSize(*resource, GetSystemMetrics(SM_CXSMICON));
	handle->icon.addPixmap(handle->big);
	handle->icon.addPixmap(handle->small);
	// Taken before the move below, which empties handle; the map then owns the object.
	HICON result = handle.get();
	loaded.emplace(id, std::move(handle));
	return result;
}

} // namespace afx_detail

HICON CWinApp::LoadIcon(UINT nIDResource) const { return afx_detail::LoadIconResource(nIDResource); }

bool afxres::SaveIconPng(UINT id, int width, const char *path, int size)
{
	const Icon *resource = FindIcon(id);
	if (!resource || !path)
		return false;
	for (const IconImage &image : resource->images) {
		if (image.width != width)
			continue;
		QImage picture = afx_detail::DecodeIconImage(image);
		if (size > 0 && size != width)
			picture = picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
		return picture.save(QString::fromUtf8(path), "PNG");
	}
	return false;
}
