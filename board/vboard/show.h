// `vboard show`: asks a running board for what it shows.
#pragma once

#include <cstdint>
#include <string>

#include "options.h"
#include "link/wire.h"

namespace vboard {

// Fetches a snapshot of board `board`: its visible lines, its JSON state or
// its picture as PNG. Returns false with `error` set when the board cannot
// be reached or gives none.
bool FetchSnapshot(uint32_t board, wire::SnapshotKind kind, std::string &bytes, std::string &error);

// `vboard show` with its options: prints the lines or the JSON state, or
// writes the picture to the file named. The process's exit status.
int ShowCommand(const Options &options);

} // namespace vboard
