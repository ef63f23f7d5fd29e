// The module file "Quasel.atf": its name, the buffer its path travels in,
// and the platform's search for it (os/<platform>/find_module_file.cpp).
#pragma once

#include <cstddef>

namespace quasel {

inline constexpr const char kModuleFileName[] = "Quasel.atf";
// The found path travels in a buffer of this many bytes, terminator included.
inline constexpr std::size_t kMaxPath = 260;

// Puts the full path of the module file that the platform's search finds
// first into `path`. Returns false, with `path` empty, when it finds none.
bool FindModuleFile(char (&path)[kMaxPath]);

} // namespace quasel
