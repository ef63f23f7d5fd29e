/*
 * Turns a character code into eight rows of dots, taking codes up to 0F from the caller's CGRAM
 * bytes and the rest from the ROM table.
 */
#include "glyph.h"

#include "rom_glyphs.h"

namespace lcdpicture {

namespace {
constexpr std::uint8_t kDotMask = 0x1F;
constexpr std::uint8_t kCgramCodeMask = 0x07;
constexpr std::uint8_t kLastCgramCode = 0x0F;
} // namespace

GlyphRows romGlyph(std::uint8_t code)
{
	if (code <= kLastCgramCode)
		return {};
	return kRomA00[code];
}

GlyphRows characterGlyph(std::uint8_t code, const Cgram &cgram)
{
	if (code > kLastCgramCode)
		return romGlyph(code);
	GlyphRows rows{};
	// Code 0x0A masks to character 2, whose rows start at byte 16.
	const std::size_t first = static_cast<std::size_t>(code & kCgramCodeMask) * rows.size();
	for (std::size_t row = 0; row < rows.size(); ++row)
		rows[row] = static_cast<std::uint8_t>(cgram[first + row] & kDotMask);
	return rows;
}

} // namespace lcdpicture
