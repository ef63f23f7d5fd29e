// The Linux builds of Orbelin and Quasel carry their version blocks, as the
// resource compiler wrote them from the same scripts as on Windows, in the
// section .rsrc.version.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "res_builder.h"
#include "resfile/compiled_resources.h"
#include "run_command.h"
#include "temp_dir.h"

namespace {

struct Binary {
	const char *file;                                          // the built program or library
	const char *res;                                           // its compiled script
	std::uint32_t fileType;                                    // VFT_APP 1, VFT_DLL 2
	std::vector<std::pair<const char *, const char *>> fields; // of block 041104B0
};

const Binary kBinaries[] = {
    {ORBELIN_EXE,
     ORBELIN_RES,
     1,
     {{"FileVersion", "1, 0, 0, 1"}, {"InternalName", "Orbelin"}, {"OriginalFilename", "Orbelin.EXE"}}},
    {QUASEL_LIBRARY,
     QUASEL_RES,
     2,
     {{"FileVersion", "1, 0, 0, 1"},
      {"ProductVersion", "1, 0, 0, 1"},
      {"FileDescription", "Quasel DLL"},
      {"InternalName", "Quasel"},
      {"OriginalFilename", "Quasel.DLL"}}},
};

Bytes Section(const std::string &binary, const board_testing::TempDir &dir)
{
	const std::string out = dir.Path() + "/version.bin";
	RunCommand("objcopy -O binary --only-section=.rsrc.version " + binary + " " + out);
	return ReadFileBytes(out);
}

TEST(VersionSection, HoldsTheCompiledVersionBlock)
{
	const board_testing::TempDir dir;
	for (const Binary &b : kBinaries) {
		SCOPED_TRACE(b.file);
		const Bytes section = Section(b.file, dir);
		ASSERT_FALSE(section.empty()) << "no section .rsrc.version";
		const Bytes file = ReadFileBytes(b.res);
		const auto resources = afxres::ReadCompiledResources(file);
		EXPECT_EQ(section, Bytes(resources->versionBlock.begin(), resources->versionBlock.end()));

		const afxres::VersionInfo version = afxres::ReadVersionBlock(section);
		EXPECT_EQ(version.fileVersion, (std::array<std::uint16_t, 4>{1, 0, 0, 1}));
		EXPECT_EQ(version.fileType, b.fileType);
		EXPECT_EQ(version.translations, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{0x0411, 1200}}));
		for (const auto &[key, value] : b.fields) {
			const std::string *got = version.Value("041104B0", key);
			ASSERT_NE(got, nullptr) << key;
			EXPECT_EQ(*got, value) << key;
		}
	}
}

} // namespace
