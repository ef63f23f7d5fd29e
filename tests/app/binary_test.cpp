// The Orbelin executable: linked at load time against Quasel and the board
// library, nothing loaded by name, and its version block.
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

TEST(OrbelinBinary, VersionBlock)
{
	const std::string block = RunCommand(std::string("readelf -p .rsrc.version ") + ORBELIN_EXE);
	for (const char *field : {"Language=0411", "FileVersion=1, 0, 0, 1", "ProductVersion=1, 0, 0, 1",
	                          "InternalName=Orbelin", "OriginalFilename=Orbelin.EXE", "CompanyName=\\n",
	                          "LegalTrademarks=\\n"})
		EXPECT_NE(block.find(field), std::string::npos) << field << " in " << block;
}

} // namespace
