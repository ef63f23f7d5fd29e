// Copying the caller's string for ATF_LCDPuts, on Windows: one inline pass.
// The C runtime's memcpy is a call into msvcrt.dll, which costs more than
// the copy itself for the short strings of a display.
#pragma once

#include <cstddef>

namespace quasel {

// Copies at most `max` bytes of the zero-terminated `text` into `out`
// (max + 1 bytes) and terminates it there; returns the bytes copied.
inline std::size_t BoundedCopy(char *out, const char *text, std::size_t max)
{
	std::size_t length = 0;
	while (length < max && text[length] != '\0') {
		out[length] = text[length];
		++length;
	}
	out[length] = '\0';
	return length;
}

} // namespace quasel
