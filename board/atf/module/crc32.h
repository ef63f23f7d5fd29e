// CRC-32 (IEEE 802.3, reflected, polynomial 0xEDB88320), as zlib computes it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace atf {

uint32_t Crc32(const uint8_t *data, std::size_t size);

} // namespace atf
