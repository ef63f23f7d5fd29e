// Glyphs of the HD44780 character generator: the ROM A00 and the CGRAM.
#pragma once

#include <array>
#include <cstdint>

namespace lcdpicture {

// One 5x8 character, top row first. Bit 4 of each row is the leftmost dot
// (bits 7..5 unused), the same layout the controller keeps in CGRAM.
using GlyphRows = std::array<std::uint8_t, 8>;

// The 64 CGRAM bytes: characters 0..7, eight rows each.
using Cgram = std::array<std::uint8_t, 64>;

// The ROM A00 glyph of a code; codes 00-0F (CGRAM), 10-1F, 80-A0 and FE are blank.
GlyphRows romGlyph(std::uint8_t code);

// The glyph a code shows: 00-0F from CGRAM (08-0F mirror 00-07), others from ROM.
GlyphRows characterGlyph(std::uint8_t code, const Cgram &cgram);

} // namespace lcdpicture
