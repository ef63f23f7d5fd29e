/*
 * Turns argv into an Options, stopping at the first argument it cannot accept with one message in
 * `error`. Each argument passes the same gates in order: whether this build has it, whether a
 * value follows it, whether it fits what came before, and last the branch that stores it. Options
 * are filled as the scan goes, so after a false return they hold whatever was parsed up to then.
 */
#include "options.h"

#include <charconv>
#include <string_view>

namespace vboard {
namespace {

// Accepts the whole text or fails: `12` gives 12, while `12x`, `-1` and `4294967296` (over 32
// bits) are refused. from_chars stops at the first non-digit, hence the test of `end`; for `12x`
// it has by then stored 12 in `value`.
bool ParseNumber(std::string_view text, uint32_t &value)
{
	const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
	return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The framing of `name`; why it is refused otherwise.
std::string ParseFraming(std::string_view name, const framing::Framing *&framing)
{
	const framing::Framing *found = framing::Find(name);
	if (!found)
		return "--framing wants one of " + framing::Names();
	if (!found->lcddFault.empty())
		return "--framing " + std::string(found->name) + " is not served: " + std::string(found->lcddFault) + " (use one of " +
		       framing::Names() + ")";
	// Written only as the last step, so a refused name leaves the caller's pointer as it was.
	framing = found;
	return {};
}

// Why `arg` is out of place with what came before it; empty when it is not.
std::string Misplaced(std::string_view arg, const Options &options)
{
	const bool runOnly = arg == "--geometry" || arg == "--trace" || arg == "--window" || arg == "--serial" || arg == "--framing";
	const bool showOnly = arg == "--json" || arg == "--png";
	if (runOnly && options.show)
		return std::string(arg) + " does not go with show";
	if (showOnly && !options.show)
		return std::string(arg) + " goes with show only (vboard show " + std::string(arg) + ")";
	// Each of the two is checked against the other because either may come first.
	if ((arg == "--json" && !options.png.empty()) || (arg == "--png" && options.json))
		return "--json and --png do not go together";
	return {};
}

} // namespace

std::string GeometriesHelp()
{
	return "\nGeometries (--geometry):\n  " + hd44780::GeometryNames() +
	       ".\n16x1 is one line of 16 cells; 16x1h is one row of two 8-cell halves, the second\n"
	       "at DDRAM address 0x40 (what LCDd's Size=16x1 drives).\n";
}

bool ParseOptions(int argc, char **argv, Options &options, std::string &error)
{
	int i = 1;
	// `show` counts only as the first argument; it has to be known before the loop, since
	// Misplaced() and the branches depend on it.
	if (i < argc && std::string_view(argv[i]) == "show") {
		options.show = true;
		++i;
	}
	for (; i < argc; ++i) {
		const std::string_view arg = argv[i];
		const bool hasValue = i + 1 < argc;
		if (!kHasPictures && (arg == "--window" || arg == "--png")) {
			error = std::string(arg) + " is not available in the Windows build: it has no picture of the display";
			return false;
		}
		if (!kHasSerial && (arg == "--serial" || arg == "--framing")) {
			error = std::string(arg) + " is not available in the Windows build: Windows has no pseudo-terminal";
			return false;
		}
		if ((arg == "--board" || arg == "--geometry" || arg == "--png" || arg == "--serial" || arg == "--framing") && !hasValue) {
			error = std::string(arg) + " needs a value";
			return false;
		}
		if (error = Misplaced(arg, options); !error.empty())
			return false;
		if (arg == "--help" || arg == "-h") {
			options.help = true;
		} else if (arg == "--version") {
			options.version = true;
		} else if (arg == "--board" && hasValue) {
			if (!ParseNumber(argv[++i], options.board)) {
				error = "--board wants a number";
				return false;
			}
		} else if (arg == "--geometry" && hasValue && !options.show) {
			const auto geometry = hd44780::GeometryNamed(argv[++i]);
			if (!geometry) {
				error = "--geometry wants " + hd44780::GeometryNames();
				return false;
			}
			options.geometry = *geometry;
		} else if (arg == "--trace" && !options.show) {
			options.trace = true;
		} else if (arg == "--window" && !options.show) {
			options.window = true;
		} else if (arg == "--serial" && hasValue && !options.show) {
			options.serial = argv[++i];
			if (options.serial.empty()) {
				error = "--serial wants the path of the link to make";
				return false;
			}
		} else if (arg == "--framing" && hasValue && !options.show) {
			if (error = ParseFraming(argv[++i], options.framing); !error.empty())
				return false;
		} else if (arg == "--json" && options.show && options.png.empty()) {
			options.json = true;
		} else if (arg == "--png" && hasValue && options.show && !options.json) {
			options.png = argv[++i];
		} else {
			// Known options that are out of place were refused by the gates above, so what arrives
			// here is a name no branch knows.
			error = "unexpected argument '" + std::string(arg) + "'";
			return false;
		}
	}
	// Checked after the loop because --framing may stand before its --serial on the command line.
	if (options.framing != &framing::Default() && options.serial.empty()) {
		error = "--framing goes with --serial";
		return false;
	}
	return true;
}

} // namespace vboard
