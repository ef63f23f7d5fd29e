// The listing brantor-boards prints: where the boards file is, each board it
// names with its kind, device and state, and each bad line with its number
// and why.
#pragma once

#include <functional>
#include <ostream>

#include "boards_location.h"

namespace brantor_boards {

// How a board's state is found (StateOf, or a test's own).
using StateFinder = std::function<std::string(const boards::BoardEntry &)>;

// Prints the whole listing: the file's boards, then the virtual boards that
// run (`running`) which the file does not name; `problemsOnly` leaves out all
// but what is wrong. True when the file has no bad line and can be read.
bool PrintListing(const boards::FoundFile &found, const std::vector<boards::SearchPlace> &places, const StateFinder &state,
                  const std::vector<uint32_t> &running, bool problemsOnly, std::ostream &out);

// "serial /dev/ttyUSB0 (lcdserializer, 9600 baud)"
std::string DescribeBoard(const boards::BoardEntry &entry);

} // namespace brantor_boards
