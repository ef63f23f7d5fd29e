// The Orbelin executable: linked at load time against Quasel and the board
// library, nothing loaded by name (its version block: tests/resources).
#include <gtest/gtest.h>

#include "run_command.h"

#include <string>

namespace {

TEST(OrbelinBinary, NeedsQuaselAndBrantorAndLoadsNothingByName)
{
	const std::string dynamic = RunCommand(std::string("readelf -d ") + ORBELIN_EXE);
	EXPECT_NE(dynamic.find("Shared library: [libQuasel.so.1]"), std::string::npos) << dynamic;
	EXPECT_NE(dynamic.find("Shared library: [libBrantor.so.1]"), std::string::npos) << dynamic;
	const std::string imports = RunCommand(std::string("nm -D --undefined-only ") + ORBELIN_EXE);
	EXPECT_EQ(imports.find("dlopen"), std::string::npos) << imports;
}

} // namespace
