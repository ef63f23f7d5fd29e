// vboard's command line:
//   vboard [--board N] [--geometry WxH] [--trace] [--window] [--serial PATH [--framing NAME]]
//   vboard show [--board N] [--json | --png FILE]
//   vboard --help | --version
#pragma once

#include <cstdint>
#include <string>

#include "framing.h"
#include "hd44780/view.h"

namespace vboard {

struct Options {
	bool help = false;    // print kHelp and end
	bool version = false; // print the version and end
	bool show = false;
	bool json = false;
	std::string png;     // show: write the picture to this file
	bool window = false; // the board: show the picture in a window too
	bool trace = false;
	std::string serial;                                    // the board: also a serial adapter, its link at this path
	const framing::Framing *framing = &framing::Default(); // the serial adapter's framing
	uint32_t board = 0;
	hd44780::Geometry geometry{20, 2};
};

// Whether this build can draw the display's picture (--window, --png);
// the Windows build cannot.
#if defined(VBOARD_NO_PICTURES)
inline constexpr bool kHasPictures = false;
inline constexpr const char kUsage[] = "usage: vboard [--board N] [--geometry WxH] [--trace]\n"
                                       "       vboard show [--board N] [--json]\n"
                                       "       vboard --help | --version\n";
#else
inline constexpr bool kHasPictures = true;
inline constexpr const char kUsage[] =
    "usage: vboard [--board N] [--geometry WxH] [--trace] [--window] [--serial PATH [--framing NAME]]\n"
    "       vboard show [--board N] [--json | --png FILE]\n"
    "       vboard --help | --version\n";
#endif

// The usage, then one line per option.
inline constexpr const char kOptionsHelp[] = "\n"
                                             "Plugs in simulated USB board N with an HD44780 display until Ctrl+C,\n"
                                             "or, with show, prints what a running board shows.\n"
                                             "\n"
                                             "  --board N        the board's number (default 0)\n"
                                             "  --geometry WxH   the display, 20x2 by default (the geometries are below)\n"
                                             "  --trace          log every command the board carries out\n"
#if !defined(VBOARD_NO_PICTURES)
                                             "  --window         show the LCD's picture in a window too (needs a display)\n"
#endif
#if defined(_WIN32)
                                             "  --serial PATH    not in this build: Windows has no pseudo-terminal\n"
#else
                                             "  --serial PATH    also a serial display adapter for LCDproc's LCDd: a\n"
                                             "                   pseudo-terminal, linked at PATH (see below)\n"
                                             "  --framing NAME   the adapter's framing, as LCDd's ConnectionType: lcdserializer\n"
                                             "                   (default) or pertelian (8-bit), los-panel, vdr-lcd,\n"
                                             "                   vdr-wakeup or ezio (the display wired 4-bit)\n"
#endif
                                             "  --json           show: the whole controller and module state as JSON\n"
#if !defined(VBOARD_NO_PICTURES)
                                             "  --png FILE       show: write the LCD's picture to FILE as PNG\n"
#endif
                                             "  --help           print this help and exit\n"
                                             "  --version        print the version and exit\n"
#if !defined(_WIN32)
                                             "\n"
                                             "LCDd drives the display through --serial PATH with, in LCDd.conf:\n"
                                             "  [server] DriverPath=/usr/lib/<multiarch>/lcdproc/  Driver=hd44780\n"
                                             "  [hd44780] ConnectionType=NAME (as --framing)  Device=PATH  Size=WxH (as\n"
                                             "            --geometry)  Keypad=no  Backlight=no\n"
                                             "There is no flow control: bytes LCDd sends while the pseudo-terminal is full\n"
                                             "are lost. Restart LCDd whenever vboard is restarted.\n"
#endif
                                             "\n"
                                             "VBOARD_DIR=NAME (a name without '/') picks a private set of boards of that\n"
#if defined(_WIN32)
                                             "name, the same from any directory (a tag in the boards' pipe names).\n";
#else
                                             "name, the same from any directory; VBOARD_DIR=/PATH (a path from /) is the\n"
                                             "directory of the boards' sockets itself; a relative path is refused.\n";
#endif

// Whether this build has the serial adapter (--serial): Windows has no
// pseudo-terminal.
#if defined(_WIN32)
inline constexpr bool kHasSerial = false;
#else
inline constexpr bool kHasSerial = true;
#endif

// The paragraph of --help that names the geometries --geometry takes.
std::string GeometriesHelp();

// Parses argv; on failure returns false with `error` set.
bool ParseOptions(int argc, char **argv, Options &options, std::string &error);

} // namespace vboard
