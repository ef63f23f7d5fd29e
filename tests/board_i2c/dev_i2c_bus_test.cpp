// The /dev/i2c layer as far as a machine without an I2C adapter goes: what
// it says for a device that is not there, a file that is no device, a bad
// address, and a character device that is no I2C adapter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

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

// The lock covers the expander's address alone: with another open of the
// device holding address 0x5A, that address is busy and 0x5B is not (it
// then fails only because /dev/null is no I2C adapter).
TEST(DevI2cLock, AnExpanderDrivenElsewhereIsBusyItsNeighbourIsNot)
{
	const int other = ::open("/dev/null", O_RDWR | O_CLOEXEC);
	ASSERT_GE(other, 0);
	struct flock lock {};
	lock.l_type = F_WRLCK;
	lock.l_whence = SEEK_SET;
	lock.l_start = 0x5A;
	lock.l_len = 1;
	ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);
	int32_t error = 0;
	std::string why;
	EXPECT_EQ(i2c::DevI2cBus::Open("/dev/null", 0x5A, error, why), nullptr);
	EXPECT_EQ(error, BRT_ERROR_BUSY) << why;
	EXPECT_EQ(i2c::DevI2cBus::Open("/dev/null", 0x5B, error, why), nullptr);
	EXPECT_EQ(error, BRT_ERROR_IO) << why;
	::close(other);
}

// Through the board library: an i2c line of the boards file whose device
// does not open gives no board, as the file's virtual boards stay virtual.
TEST(I2cBoardOpen, ADeviceThatDoesNotOpenGivesNoBoard)
{
	board_testing::TempDir dir;
	for (const char *device : {"/dev/i2c-no-such", "/dev/null"}) {
		const std::string file = dir.Path() + "/boards.conf";
		std::ofstream(file) << "board 4 i2c " << device << " 0x27 wiring=lcdproc rw=no\n";
		::setenv("BRANTOR_BOARDS", file.c_str(), 1);
		EXPECT_EQ(BRT_Open(4), 0u) << device;
	}
	::unsetenv("BRANTOR_BOARDS");
}

} // namespace
