#include "boards_file.h"

#include <charconv>

namespace boards {
namespace {

// COM1 to COM256, as the serial ports' names are (any case).
bool ComPortName(const std::string &device)
{
	if (device.size() < 4 || device.size() > 6)
		return false;
	for (int i = 0; i < 3; ++i)
		if ((device[i] | 0x20) != "com"[i])
			return false;
	if (device[3] == '0')
		return false;
	unsigned number = 0;
	const auto [end, error] = std::from_chars(device.data() + 3, device.data() + device.size(), number);
	return error == std::errc() && end == device.data() + device.size() && number >= 1 && number <= 256;
}

} // namespace

const Platform &ThisPlatform()
{
	static const Platform platform{ComPortName, false, "a port COMn"};
	return platform;
}

} // namespace boards
