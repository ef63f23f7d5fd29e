// The Linux build of Orbelin carries its version block, as the resource
// compiler wrote it, in the section .rsrc.version.
#include <gtest/gtest.h>

#include "res_builder.h"
#include "resfile/compiled_resources.h"
#include "run_command.h"
#include "testing/temp_dir.h"

namespace {

TEST(OrbelinVersionSection, HoldsTheCompiledVersionBlock) {
    const board_testing::TempDir dir;
    const std::string section = dir.Path() + "/version.bin";
    RunCommand(std::string("objcopy -O binary --only-section=.rsrc.version ") + ORBELIN_EXE + " " + section);
    const Bytes bytes = ReadFileBytes(section);
    ASSERT_FALSE(bytes.empty()) << "no section .rsrc.version in " << ORBELIN_EXE;

    const Bytes file = ReadFileBytes(ORBELIN_RES);
    const auto resources = afxres::ReadCompiledResources(file);
    ASSERT_FALSE(resources->versionBlock.empty());
    EXPECT_EQ(bytes, Bytes(resources->versionBlock.begin(), resources->versionBlock.end()));
    const afxres::VersionInfo version = afxres::ReadVersionBlock(bytes);
    EXPECT_NE(version.Value("041104B0", "InternalName"), nullptr);
}

}  // namespace
