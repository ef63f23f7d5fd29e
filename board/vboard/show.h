// `vboard show`: asks a running board for what it shows.
#pragma once

#include <cstdint>
#include <string>

#include "protocol/wire.h"

namespace vboard {

// Fetches a snapshot of board `board`: its visible lines, its JSON state or
// its picture as PNG. Returns false with `error` set when the board cannot
// be reached or gives none.
bool FetchSnapshot(uint32_t board, wire::SnapshotKind kind, std::string &bytes, std::string &error);

} // namespace vboard
