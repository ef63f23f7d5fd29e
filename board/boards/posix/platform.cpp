/*
 * Gives Parse its default platform rules: I2C allowed, device names like /dev/i2c-1, not / alone.
 */
#include "boards_file.h"

namespace boards {
namespace {

bool PathFromRoot(const std::string &device) { return device.size() > 1 && device[0] == '/'; }

} // namespace

const Platform &ThisPlatform()
{
	static const Platform platform{PathFromRoot, true, "a path from /"};
	return platform;
}

} // namespace boards
