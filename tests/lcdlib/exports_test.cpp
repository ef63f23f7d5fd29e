// libQuasel.so exports exactly the nine functions and needs libBrantor.
#include <gtest/gtest.h>

#include "run_command.h"

#include <set>
#include <sstream>
#include <string>

namespace {

TEST(QuaselExports, ExactlyTheNineFunctions)
{
	std::istringstream lines(RunCommand(std::string("nm -D --defined-only ") + QUASEL_LIBRARY));
	std::set<std::string> names;
	std::string address, type, name;
	while (lines >> address >> type >> name)
		names.insert(name);

	const std::set<std::string> expected{"ATF_LCDAttach",   "ATF_LCDDetach",   "ATF_LCDSetPort",
	                                     "ATF_LCDReadReg",  "ATF_LCDReadData", "ATF_LCDWriteReg",
	                                     "ATF_LCDWriteData", "ATF_LCDInit",     "ATF_LCDPuts"};
	EXPECT_EQ(names, expected);
}

TEST(QuaselExports, LinkedAtLoadTimeAgainstBrantor)
{
	const std::string dynamic = RunCommand(std::string("readelf -d ") + QUASEL_LIBRARY);
	EXPECT_NE(dynamic.find("(NEEDED)             Shared library: [libBrantor.so"), std::string::npos) << dynamic;
	EXPECT_NE(dynamic.find("(SONAME)             Library soname: [libQuasel.so.1]"), std::string::npos) << dynamic;
}

} // namespace
