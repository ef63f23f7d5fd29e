// vboard's command line:
//   vboard [--board N] [--geometry 16x2|20x2|20x4|40x2] [--trace] [--window]
//   vboard show [--board N] [--json | --png FILE]
#pragma once

#include <cstdint>
#include <string>

#include "hd44780/view.h"

namespace vboard {

struct Options {
	bool show = false;
	bool json = false;
	std::string png;     // show: write the picture to this file
	bool window = false; // the board: show the picture in a window too
	bool trace = false;
	uint32_t board = 0;
	hd44780::Geometry geometry{20, 2};
};

// Whether this build can draw the display's picture (--window, --png);
// the Windows build cannot.
#if defined(VBOARD_NO_PICTURES)
inline constexpr bool kHasPictures = false;
inline constexpr const char kUsage[] =
    "usage: vboard [--board N] [--geometry 16x2|20x2|20x4|40x2] [--trace]\n"
    "       vboard show [--board N] [--json]\n";
#else
inline constexpr bool kHasPictures = true;
inline constexpr const char kUsage[] =
    "usage: vboard [--board N] [--geometry 16x2|20x2|20x4|40x2] [--trace] [--window]\n"
    "       vboard show [--board N] [--json | --png FILE]\n";
#endif

// Parses argv; on failure returns false with `error` set.
bool ParseOptions(int argc, char **argv, Options &options, std::string &error);

} // namespace vboard
