/*
 * Draws through the module Drawing() gives; without one the result is empty and the reason is
 * printed once per process, whichever thread comes first.
 */
#include "picture_png.h"

#include <atomic>
#include <cstdio>

#include "posix/drawing_loader.h"

namespace vboard {

std::vector<uint8_t> PicturePng(const lcdpicture::LcdView &picture)
{
	std::string error;
	const vboard_drawing::Module *drawing = Drawing(error);
	if (drawing)
		return drawing->png(picture);
	static std::atomic<bool> told{false};
	if (!told.exchange(true))
		std::fprintf(stderr, "vboard: no pictures: %s\n", error.c_str());
	return {};
}

} // namespace vboard
