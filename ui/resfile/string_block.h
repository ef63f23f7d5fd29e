// String tables (RT_STRING): block n holds the strings (n - 1) * 16 to
// (n - 1) * 16 + 15, each a length and that many UTF-16 units; length 0 is
// no string.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "afx/types.h"

namespace afxres {

// The block's strings (id, UTF-8 text). Throws FormatError.
std::vector<std::pair<UINT, std::string>> ReadStringBlock(std::span<const std::uint8_t> data, std::uint16_t block);

} // namespace afxres
