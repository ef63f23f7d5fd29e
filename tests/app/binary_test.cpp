// The Orbelin executable: linked at load time against Quasel and the board
// library, nothing loaded by name, and its version block.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

std::string RunCommand(const std::string &command)
{
	std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
	std::string out;
	std::array<char, 4096> chunk{};
	while (pipe && fgets(chunk.data(), chunk.size(), pipe.get()))
		out += chunk.data();
	return out;
}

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
