#include "picture_png.h"

#include <QBuffer>

#include "lcd_render.h"
#include "picture_of_view.h"

namespace vboard {

std::vector<uint8_t> PicturePng(const hd44780::View &view, hd44780::Instant now)
{
	QBuffer buffer;
	buffer.open(QIODevice::WriteOnly);
	if (!lcdpicture::renderLcd(board_picture::PictureOf(view, now)).save(&buffer, "PNG"))
		return {};
	const QByteArray &bytes = buffer.data();
	return {bytes.begin(), bytes.end()};
}

} // namespace vboard
