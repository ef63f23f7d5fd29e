// CRC-32 from zlib.
#include "crc32.h"

#include <zlib.h>

namespace atf {

uint32_t Crc32(const uint8_t *data, std::size_t size)
{
	return static_cast<uint32_t>(::crc32_z(::crc32_z(0L, Z_NULL, 0), data, size));
}

} // namespace atf
