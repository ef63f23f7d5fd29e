// Why a serial device does not open, in the words brantor-boards uses: the
// group that grants a device is named only when it does.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "serial_device.h"

namespace {

namespace fs = std::filesystem;

std::string DescribeOpen(int error, const std::string &path) { return device::Describe(device::FailureOfOpen(error, path)); }

TEST(DeviceProblem, EachErrorInWords)
{
	EXPECT_EQ(DescribeOpen(ENOENT, "/nonexistent"), "no such device");
	EXPECT_EQ(DescribeOpen(ENXIO, "/nonexistent"), "no such device");
	EXPECT_EQ(DescribeOpen(EBUSY, "/nonexistent"), "busy: another program holds it");
	EXPECT_EQ(DescribeOpen(EWOULDBLOCK, "/nonexistent"), "busy: another program holds it");
	EXPECT_EQ(DescribeOpen(ENOTTY, "/nonexistent"), "not a serial device");
	EXPECT_EQ(DescribeOpen(EACCES, "/nonexistent"), "no permission");
	EXPECT_NE(DescribeOpen(EIO, "/nonexistent").find("cannot be opened: "), std::string::npos);
}

TEST(DeviceProblem, NoPermissionNamesTheGroupThatGrantsIt)
{
	const fs::path node = fs::temp_directory_path() / ("device-problem-" + std::to_string(::getpid()));
	std::ofstream(node).put('x');
	const group *own = ::getgrgid(::getgid());
	ASSERT_NE(own, nullptr);
	::chmod(node.c_str(), 0660);
	EXPECT_EQ(DescribeOpen(EACCES, node), std::string("no permission (the group ") + own->gr_name + " grants it)");
	// A group with no access grants nothing.
	::chmod(node.c_str(), 0600);
	EXPECT_EQ(DescribeOpen(EACCES, node), "no permission");
	fs::remove(node);
}

TEST(DeviceProblem, ARegularFileIsNoSerialLine)
{
	device::OpenFailure failure;
	EXPECT_EQ(device::OpenSerialDevice("/etc/hostname", 9600, failure), nullptr);
	EXPECT_EQ(failure.problem, device::Problem::NotSerial);
	EXPECT_EQ(device::OpenSerialDevice("/nonexistent/tty", 9600, failure), nullptr);
	EXPECT_EQ(failure.problem, device::Problem::NoSuchDevice);
}

} // namespace
