#include "options.h"

#include <charconv>
#include <string_view>

namespace vboard {
namespace {

bool ParseNumber(std::string_view text, uint32_t &value)
{
	const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
	return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseGeometry(std::string_view text, hd44780::Geometry &geometry)
{
	const auto x = text.find('x');
	uint32_t columns = 0;
	uint32_t rows = 0;
	if (x == std::string_view::npos || !ParseNumber(text.substr(0, x), columns) || !ParseNumber(text.substr(x + 1), rows))
		return false;
	if (columns > 255 || rows > 255)
		return false;
	geometry = {static_cast<uint8_t>(columns), static_cast<uint8_t>(rows)};
	return hd44780::IsSupportedGeometry(geometry);
}

// Why `arg` is out of place with what came before it; empty when it is not.
std::string Misplaced(std::string_view arg, const Options &options)
{
	const bool runOnly = arg == "--geometry" || arg == "--trace" || arg == "--window" || arg == "--serial";
	const bool showOnly = arg == "--json" || arg == "--png";
	if (runOnly && options.show)
		return std::string(arg) + " does not go with show";
	if (showOnly && !options.show)
		return std::string(arg) + " goes with show only (vboard show " + std::string(arg) + ")";
	if ((arg == "--json" && !options.png.empty()) || (arg == "--png" && options.json))
		return "--json and --png do not go together";
	return {};
}

} // namespace

bool ParseOptions(int argc, char **argv, Options &options, std::string &error)
{
	int i = 1;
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
		if (!kHasSerial && arg == "--serial") {
			error = "--serial is not available in the Windows build: Windows has no pseudo-terminal";
			return false;
		}
		if ((arg == "--board" || arg == "--geometry" || arg == "--png" || arg == "--serial") && !hasValue) {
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
			if (!ParseGeometry(argv[++i], options.geometry)) {
				error = "--geometry wants 16x2, 20x2, 20x4 or 40x2";
				return false;
			}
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
		} else if (arg == "--json" && options.show && options.png.empty()) {
			options.json = true;
		} else if (arg == "--png" && hasValue && options.show && !options.json) {
			options.png = argv[++i];
			if (options.png.empty()) {
				error = "--png wants the path of the file to write";
				return false;
			}
		} else {
			error = "unexpected argument '" + std::string(arg) + "'";
			return false;
		}
	}
	return true;
}

} // namespace vboard
