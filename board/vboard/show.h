// `vboard show`: asks a running board for what it shows.
#pragma once

#include <cstdint>
#include <string>

namespace vboard {

// Fetches the visible lines (or, with `json`, the JSON state) of board
// `board`. Returns false with `error` set when the board cannot be reached.
bool FetchSnapshot(uint32_t board, bool json, std::string &text, std::string &error);

} // namespace vboard
