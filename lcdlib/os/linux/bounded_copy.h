// Copying the caller's string for ATF_LCDPuts, on Linux: glibc's strnlen
// and memcpy are the quickest way, even for the short strings of a display.
#pragma once

#include <cstddef>
#include <cstring>

namespace quasel {

// Copies at most `max` bytes of the zero-terminated `text` into `out`
// (max + 1 bytes) and terminates it there; returns the bytes copied.
inline std::size_t BoundedCopy(char *out, const char *text, std::size_t max)
{
	const std::size_t length = strnlen(text, max);
	std::memcpy(out, text, length);
	out[length] = '\0';
	return length;
}

} // namespace quasel
