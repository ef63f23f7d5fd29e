// The ATF module file format.
//
//   offset  size  field
//   0       4     magic "BATF"
//   4       2     format version, little-endian (kFormatVersion)
//   6       2     reserved, 0
//   8       4     body length L, little-endian
//   12      L     body
//   12+L    4     CRC-32 of bytes 0 .. 12+L-1, little-endian
//
// Body: u8 name length, name bytes (printable ASCII); u32 display port;
// u16 step count; then per step u8 kind (InitStepKind) and u32 value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "module_image.h"

namespace atf {

inline constexpr uint8_t kMagic[4] = {'B', 'A', 'T', 'F'};
inline constexpr uint16_t kFormatVersion = 1;
// The largest module file a board takes.
inline constexpr std::size_t kMaxModuleFileSize = 64 * 1024;

enum class DecodeError {
	None,
	Truncated,   // shorter than its header and CRC, or than its body length says
	BadMagic,    // not a module file
	BadVersion,  // a format version this board does not know
	BadReserved, // the reserved header field is not 0
	BadLength,   // the body length disagrees with the file size
	BadCrc,      // the content does not match its CRC
	BadBody,     // the body is malformed or declares something out of bounds
};

const char *DecodeErrorName(DecodeError error);

std::vector<uint8_t> Encode(const ModuleImage &image);

// Validates `file` completely; `image` is filled only on success.
DecodeError Decode(std::span<const uint8_t> file, ModuleImage &image);

} // namespace atf
