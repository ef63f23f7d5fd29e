// CRC-32 from a table of our own, for builds without zlib (the Windows
// cross build: Debian has no zlib for mingw-w64).
#include "crc32.h"

#include <array>

namespace atf {
namespace {

constexpr std::array<uint32_t, 256> MakeTable()
{
	std::array<uint32_t, 256> table{};
	for (uint32_t i = 0; i < 256; ++i) {
		uint32_t c = i;
		for (int k = 0; k < 8; ++k)
			c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
		table[i] = c;
	}
	return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

} // namespace

uint32_t Crc32(const uint8_t *data, std::size_t size)
{
	uint32_t c = 0xFFFFFFFFu;
	for (std::size_t i = 0; i < size; ++i)
		c = kTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
	return c ^ 0xFFFFFFFFu;
}

} // namespace atf
