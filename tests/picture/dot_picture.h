// Glyphs written as the ROM chart draws them: 8 strings of 5 dots, '#' lit.
#pragma once

#include "glyph.h"

#include <initializer_list>
#include <string_view>

namespace lcdpicture::test {

inline GlyphRows dotsFromPicture(std::initializer_list<std::string_view> picture) {
  GlyphRows rows{};
  std::size_t row = 0;
  for (std::string_view line : picture) {
    std::uint8_t bits = 0;
    for (char dot : line) bits = static_cast<std::uint8_t>((bits << 1) | (dot == '#' ? 1 : 0));
    rows.at(row++) = bits;
  }
  return rows;
}

} // namespace lcdpicture::test
