// The shared libraries export exactly their C functions, the names of their
// export tables (nothing of the C++ runtime they are written with), under
// their sonames; libQuasel needs libBrantor.
#include <gtest/gtest.h>

#include "run_command.h"

#include <set>
#include <sstream>
#include <string>

namespace {

// "A,B,C" (an export table's names, as the build passes them) as a set.
std::set<std::string> Names(const std::string &list)
{
	std::set<std::string> names;
	std::istringstream in(list);
	for (std::string name; std::getline(in, name, ',');)
		names.insert(name);
	return names;
}

struct Library {
	const char *name;
	const char *path;
	const char *soname;
	// A set, so the order in which nm lists symbols does not matter, while a missing or an extra
	// name breaks equality.
	std::set<std::string> exports;
};

const Library kLibraries[] = {
    {"Quasel", QUASEL_LIBRARY, "libQuasel.so.1", Names(QUASEL_EXPORTS)},
    {"Brantor", BRANTOR_LIBRARY, "libBrantor.so.1", Names(BRANTOR_EXPORTS)},
};

class LibraryExports : public testing::TestWithParam<Library> {};

TEST_P(LibraryExports, ExactlyItsFunctions)
{
	std::istringstream lines(RunCommand(std::string("nm -D --defined-only ") + GetParam().path));
	std::set<std::string> names;
	std::string address, type, name;
	while (lines >> address >> type >> name)
		names.insert(name);
	ASSERT_FALSE(GetParam().exports.empty()) << "no names from the export table";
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
