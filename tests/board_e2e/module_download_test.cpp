// BRT_ATFDownload with good and broken module files, through the stand-in
// to a real board, which must go on running after each refusal.
#include <fstream>

#include "board_fixture.h"
#include "module/module_format.h"
#include "temp_dir.h"

namespace {

std::vector<uint8_t> GoodModule()
{
	std::ifstream in("Quasel.atf", std::ios::binary); // in the current directory, where it was built
	return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct DownloadCase {
	const char *name;
	std::vector<uint8_t> (*make)();
	int32_t expected;
};

const DownloadCase kCases[] = {
    {"good", [] { return GoodModule(); }, BRT_SUCCESS},
    {"bad_magic",
     [] {
	     auto f = GoodModule();
	     f[0] = 'X';
	     return f;
     },
     BRT_ERROR_MODULE_REFUSED},
    {"bad_version",
     [] {
	     auto f = GoodModule();
	     f[4] = 9;
	     return f;
     },
     BRT_ERROR_MODULE_REFUSED},
    {"bad_crc",
     [] {
	     auto f = GoodModule();
	     f[20] ^= 0x01;
	     return f;
     },
     BRT_ERROR_MODULE_REFUSED},
    {"truncated",
     [] {
	     auto f = GoodModule();
	     f.resize(f.size() / 2);
	     return f;
     },
     BRT_ERROR_MODULE_REFUSED},
    {"foreign", [] { return std::vector<uint8_t>{'\x7f', 'E', 'L', 'F', 2, 1, 1, 0}; }, BRT_ERROR_MODULE_REFUSED},
    {"empty", [] { return std::vector<uint8_t>{}; }, BRT_ERROR_FILE_EMPTY},
    {"over_size", [] { return std::vector<uint8_t>(atf::kMaxModuleFileSize + 1, 0); }, BRT_ERROR_FILE_TOO_BIG},
    {"largest_taken", [] { return std::vector<uint8_t>(atf::kMaxModuleFileSize, 0); }, BRT_ERROR_MODULE_REFUSED},
};

void PrintTo(const DownloadCase &c, std::ostream *os) { *os << c.name; }

// A board, and a directory of the test's own for the files it downloads.
class ModuleFileTest : public BoardTest {
protected:
	board_testing::TempDir files_;
};

class ModuleDownloadTest : public ModuleFileTest, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(ModuleDownloadTest, FileGetsItsResultAndTheBoardKeepsRunning)
{
	handle_ = BRT_Open(0);
	ASSERT_NE(handle_, 0u);
	const std::string path = files_.Path() + "/module.atf";
	const auto bytes = GetParam().make();
	std::ofstream(path, std::ios::binary)
	    .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

	EXPECT_EQ(BRT_ATFDownload(handle_, path.c_str(), 0), GetParam().expected);
	const int32_t expectedAfter = GetParam().expected == BRT_SUCCESS ? BRT_SUCCESS : BRT_ERROR_NO_MODULE;
	EXPECT_EQ(ATF_LCDInit(handle_), expectedAfter);
	EXPECT_EQ(ATF_LCDAttach(handle_), BRT_SUCCESS);
	EXPECT_EQ(ATF_LCDInit(handle_), BRT_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Files, ModuleDownloadTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ModuleFileTest, DownloadRefusesPathsThatAreNoModuleFile)
{
	handle_ = BRT_Open(0);
	ASSERT_NE(handle_, 0u);
	EXPECT_EQ(BRT_ATFDownload(handle_, files_.Path().c_str(), 0), BRT_ERROR_FILE_IS_DIR);
	EXPECT_EQ(BRT_ATFDownload(handle_, (files_.Path() + "/missing.atf").c_str(), 0), BRT_ERROR_FILE_UNREADABLE);
	EXPECT_EQ(BRT_ATFDownload(handle_, nullptr, 0), BRT_ERROR_INVALID_PARAM);
	EXPECT_EQ(BRT_ATFDownload(handle_, "Quasel.atf", 1), BRT_ERROR_INVALID_PARAM);
	EXPECT_EQ(BRT_ATFDownload(handle_, "Quasel.atf", 0), BRT_SUCCESS);
}

} // namespace
