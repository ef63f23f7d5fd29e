/*
 * Renders the picture to an image, encodes it as PNG in memory and returns a copy of the bytes.
 */
#include "png_drawing.h"

#include <QBuffer>

#include "lcd_render.h"

namespace vboard_drawing {

std::vector<uint8_t> Png(const lcdpicture::LcdView &picture)
{
	QBuffer buffer;
	buffer.open(QIODevice::WriteOnly);
	if (!lcdpicture::renderLcd(picture).save(&buffer, "PNG"))
		return {};
	const QByteArray &bytes = buffer.data();
	return {bytes.begin(), bytes.end()};
}

} // namespace vboard_drawing
