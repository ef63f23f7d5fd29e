// BRT_ATFDownload with good and broken module files, through the stand-in
// to a real board, which must go on running after each refusal.
#include <dlfcn.h>
#include <fstream>
#include <set>
#include <sys/stat.h>

#include "board_fixture.h"
#include "module/module_format.h"

namespace {

// Reads the file afresh on each call, so a case can damage the copy it gets without touching the
// file or the other cases.
std::vector<uint8_t> GoodModule()
{
	std::ifstream in(std::string(VBOARD_BIN_DIR) + "/Quasel.atf", std::ios::binary);
	return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The captureless lambdas in kCases convert to the plain function pointer `make`. The table holds
// no file contents: each module is built only when its test runs.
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
	     // XOR with 1 flips a bit whatever the byte holds, so the content is sure to differ from
	     // the good file; storing a fixed value might change nothing.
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

// googletest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const DownloadCase &c, std::ostream *os) { *os << c.name; }

// The board's fixture is the test base here, so the parameter comes in through WithParamInterface,
// not TestWithParam, which would bring in a second ::testing::Test.
class ModuleDownloadTest : public BoardTest, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(ModuleDownloadTest, FileGetsItsResultAndTheBoardKeepsRunning)
{
	handle_ = BRT_Open(0);
	ASSERT_NE(handle_, 0u);
	const std::string path = dir_.Path() + "/module.atf";
	const auto bytes = GetParam().make();
	// The temporary stream is flushed and closed at the end of this statement, before the download
	// reads the file. With no bytes to write the file is still created, so "empty" tests an empty
	// file and not a missing one.
	std::ofstream(path, std::ios::binary)
	    .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

	EXPECT_EQ(BRT_ATFDownload(handle_, path.c_str(), 0), GetParam().expected);
	// After a refusal the board has no module to run ATF_LCDInit, so it answers
	// BRT_ERROR_NO_MODULE. Attaching and initialising again must then succeed in every case, which
	// shows that the bad file did no lasting harm.
	const int32_t expectedAfter = GetParam().expected == BRT_SUCCESS ? BRT_SUCCESS : BRT_ERROR_NO_MODULE;
	EXPECT_EQ(ATF_LCDInit(handle_), expectedAfter);
	EXPECT_EQ(ATF_LCDAttach(handle_), BRT_SUCCESS);
	EXPECT_EQ(ATF_LCDInit(handle_), BRT_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Files, ModuleDownloadTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BoardTest, DownloadRefusesPathsThatAreNoModuleFile)
{
	handle_ = BRT_Open(0);
	ASSERT_NE(handle_, 0u);
	EXPECT_EQ(BRT_ATFDownload(handle_, dir_.Path().c_str(), 0), BRT_ERROR_FILE_IS_DIR);
	EXPECT_EQ(BRT_ATFDownload(handle_, (dir_.Path() + "/missing.atf").c_str(), 0), BRT_ERROR_FILE_UNREADABLE);
	// A blocking open of a FIFO for reading waits until a writer comes, and none ever does here.
	// The call must end with an error, not hang.
	const std::string fifo = dir_.Path() + "/fifo.atf";
	ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
	EXPECT_EQ(BRT_ATFDownload(handle_, fifo.c_str(), 0), BRT_ERROR_FILE_UNREADABLE);
	EXPECT_EQ(BRT_ATFDownload(handle_, nullptr, 0), BRT_ERROR_INVALID_PARAM);
	// This call and the next differ only in the last argument: 1 is refused, 0 loads the module by
	// its bare name.
	EXPECT_EQ(BRT_ATFDownload(handle_, "Quasel.atf", 1), BRT_ERROR_INVALID_PARAM);
	EXPECT_EQ(BRT_ATFDownload(handle_, "Quasel.atf", 0), BRT_SUCCESS);
}

TEST_F(BoardTest, ErrorHelpersNameEveryCode)
{
	EXPECT_STREQ(BRT_ErrorName(BRT_ERROR_TIMEOUT), "BRT_ERROR_TIMEOUT");
	EXPECT_STREQ(BRT_ErrorName(BRT_ERROR_MODULE_REFUSED), "BRT_ERROR_MODULE_REFUSED");
	EXPECT_STREQ(BRT_ErrorName(12345), "BRT_ERROR_OTHER");
	std::set<std::string> sentences;
	// Codes without a name of their own are passed over. For the rest, `insert` reports false when
	// two codes share a sentence, and the message gives the second code.
	for (int32_t code = -99; code <= 0; ++code) {
		if (std::string(BRT_ErrorName(code)) != "BRT_ERROR_OTHER") {
			EXPECT_TRUE(sentences.insert(BRT_StrError(code)).second) << code;
		}
	}
	// Guards the loop above, which would pass without checking a thing if each code were unnamed.
	EXPECT_GE(sentences.size(), 23u);
}

// The library's exports, which a program that looks them up calls, say what
// the header's inline forms say.
TEST_F(BoardTest, ExportedErrorHelpersAgreeWithTheHeader)
{
	using Helper = const char *(*)(int32_t);
	// Looked up at run time because a direct call would take the header's inline form, and the
	// test would compare that with itself.
	const auto name = reinterpret_cast<Helper>(::dlsym(RTLD_DEFAULT, "BRT_ErrorName"));
	const auto sentence = reinterpret_cast<Helper>(::dlsym(RTLD_DEFAULT, "BRT_StrError"));
	ASSERT_TRUE(name && sentence);
	// Reaches one code past each end of the range -99 to 0, so the two forms are compared on
	// numbers outside it too.
	for (int32_t code = -100; code <= 1; ++code) {
		EXPECT_STREQ(name(code), BRT_ErrorName(code)) << code;
		EXPECT_STREQ(sentence(code), BRT_StrError(code)) << code;
	}
}

} // namespace
