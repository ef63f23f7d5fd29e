// The shared libraries export exactly their C functions (nothing of the C++
// runtime they are written with), under their sonames; libQuasel needs
// libBrantor.
#include <gtest/gtest.h>

#include "run_command.h"

#include <set>
#include <sstream>
#include <string>

namespace {

struct Library {
	const char *name;
	const char *path;
	const char *soname;
	// A set, so the order in which nm lists symbols does not matter, while a missing or an extra
	// name breaks equality.
	std::set<std::string> exports;
};

const Library kLibraries[] = {
    {"Quasel",
     QUASEL_LIBRARY,
     "libQuasel.so.1",
     {"ATF_LCDAttach", "ATF_LCDDetach", "ATF_LCDSetPort", "ATF_LCDReadReg", "ATF_LCDReadData", "ATF_LCDWriteReg",
      "ATF_LCDWriteData", "ATF_LCDInit", "ATF_LCDPuts"}},
    {"Brantor",
     BRANTOR_LIBRARY,
     "libBrantor.so.1",
     {"BRT_Open", "BRT_Initialize", "BRT_Close", "BRT_ATFDownload", "BRT_ATFSetCommand", "BRT_ATFUserCommand", "BRT_Read",
      "BRT_ErrorName", "BRT_StrError"}},
};

class LibraryExports : public testing::TestWithParam<Library> {};

TEST_P(LibraryExports, ExactlyItsFunctions)
{
	std::istringstream lines(RunCommand(std::string("nm -D --defined-only ") + GetParam().path));
	std::set<std::string> names;
	std::string address, type, name;
	// Reads three fields per symbol. This relies on --defined-only: an undefined symbol has no
	// address, which would shift all the fields after it.
	while (lines >> address >> type >> name)
		names.insert(name);
	EXPECT_EQ(names, GetParam().exports);
}

TEST_P(LibraryExports, CarriesItsSoname)
{
	const std::string dynamic = RunCommand(std::string("readelf -d ") + GetParam().path);
	// Matches the text of readelf, spacing included. The closing bracket makes the match exact:
	// libQuasel.so.10 would not pass for libQuasel.so.1.
	EXPECT_NE(dynamic.find(std::string("(SONAME)             Library soname: [") + GetParam().soname + "]"), std::string::npos)
	    << dynamic;
}

// With the empty prefix, tests are named like LibraryExports.CarriesItsSoname/Quasel.
INSTANTIATE_TEST_SUITE_P(, LibraryExports, testing::ValuesIn(kLibraries),
                         [](const testing::TestParamInfo<Library> &info) { return std::string(info.param.name); });

TEST(QuaselExports, LinkedAtLoadTimeAgainstBrantor)
{
	const std::string dynamic = RunCommand(std::string("readelf -d ") + QUASEL_LIBRARY);
	// No closing bracket here, so any version suffix after .so is accepted; the soname test pins
	// the number.
	EXPECT_NE(dynamic.find("(NEEDED)             Shared library: [libBrantor.so"), std::string::npos) << dynamic;
}

} // namespace
