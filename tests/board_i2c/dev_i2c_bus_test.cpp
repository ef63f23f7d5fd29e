// The /dev/i2c layer as far as a machine without an I2C adapter goes: what
// it says for a device that is not there, a file that is no device, a bad
// address, and a character device that is no I2C adapter.
#include <gtest/gtest.h>

#include <fstream>

#include "brantor.h"
#include "dev_i2c_bus.h"
#include "temp_dir.h"

namespace {

struct OpenCase {
	const char *name;
	const char *device; // "@" is a plain file in a private directory
	unsigned address;
	int32_t error;
};

void PrintTo(const OpenCase &c, std::ostream *os) { *os << c.name; }

const OpenCase kCases[] = {
    {"no_such_device", "/dev/i2c-no-such", 0x27, BRT_ERROR_NO_DEVICE},
    {"plain_file", "@", 0x27, BRT_ERROR_NO_DEVICE},
    {"address_too_low", "/dev/null", 0x02, BRT_ERROR_INVALID_PARAM},
    {"address_too_high", "/dev/null", 0x78, BRT_ERROR_INVALID_PARAM},
    {"not_an_i2c_adapter", "/dev/null", 0x27, BRT_ERROR_IO},
};

class DevI2cOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(DevI2cOpen, FailsWithAResultAndASentence)
{
	const OpenCase &c = GetParam();
	board_testing::TempDir dir;
	std::string device = c.device;
	if (device == "@") {
		device = dir.Path() + "/i2c-1";
		std::ofstream(device) << "";
	}
	int32_t error = 0;
	std::string why;
	EXPECT_EQ(i2c::DevI2cBus::Open(device, c.address, error, why), nullptr);
	EXPECT_EQ(error, c.error);
	EXPECT_FALSE(why.empty());
}

INSTANTIATE_TEST_SUITE_P(Devices, DevI2cOpen, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
