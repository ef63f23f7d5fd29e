// Glyphs written as the ROM chart draws them: 8 rows of 5 dots, '#' lit.
#pragma once

#include "glyph.h"

#include <string_view>

namespace lcdpicture::test {

// One string of 8 rows separated by spaces: "..#.. .#.#. ...".
inline GlyphRows dotsFromRows(std::string_view rows)
{
	GlyphRows glyph{};
	std::size_t row = 0;
	for (char dot : rows) {
		if (dot == ' ') {
			++row;
			continue;
		}
		glyph.at(row) = static_cast<std::uint8_t>((glyph.at(row) << 1) | (dot == '#' ? 1 : 0));
	}
	return glyph;
}

} // namespace lcdpicture::test
