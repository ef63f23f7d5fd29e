// BRT_Open by the boards file, against a real board 0: a board the file does
// not name is the virtual board, as without a file; one it names virtual is
// too; a bad line or a file that cannot be read opens none of its boards,
// and a serial board whose device is missing does not open.
#include "board_fixture.h"
#include "board_platform.h"
#include "temp_dir.h"

namespace {

struct FileCase {
	const char *name;
	const char *text; // the file; null: BRANTOR_BOARDS names a directory
	bool opensBoard0;
};

const FileCase kFileCases[] = {
    {"no_line_names_it", "# only board 3 here\nboard 3 serial /dev/ttyUSB7\n", true},
    {"named_virtual", "board 0 virtual\n", true},
    {"empty_file", "", true},
    {"a_bad_line_names_another", "board 0 virtual\nboard 3 usb\n", false},
    {"a_bad_line_of_its_own", "board 0 serial\n", false},
    {"a_bad_line_elsewhere_leaves_it_unnamed", "board 3 usb\n", true},
    {"named_twice", "board 0 virtual\nboard 0 virtual\n", false},
    {"serial_device_missing", "board 0 serial /nonexistent/tty\n", false},
    {"unreadable_file", nullptr, false},
};

class BoardsFileE2e : public BoardTest, public ::testing::WithParamInterface<FileCase> {
protected:
	void TearDown() override
	{
		BoardTest::TearDown();
		board_platform::SetEnvironment("BRANTOR_BOARDS", nullptr);
	}
	board_testing::TempDir dir_;
};

TEST_P(BoardsFileE2e, OpensBoard0AsTheFileSays)
{
	const FileCase &c = GetParam();
	std::string text = c.text ? c.text : "";
#if defined(_WIN32)
	// Windows names serial lines COMn.
	for (const std::string from : {"/dev/ttyUSB7", "/nonexistent/tty"})
		if (const auto at = text.find(from); at != std::string::npos)
			text.replace(at, from.size(), from == "/dev/ttyUSB7" ? "COM7" : "COM200");
#endif
	const std::string path = c.text ? dir_.MakeFile("boards.conf", text) : dir_.MakeDir("boards.conf");
	board_platform::SetEnvironment("BRANTOR_BOARDS", path.c_str());
	handle_ = BRT_Open(0);
	EXPECT_EQ(handle_ != 0, c.opensBoard0);
	if (handle_ != 0) {
		EXPECT_EQ(BRT_Initialize(handle_), BRT_SUCCESS); // the virtual board answers
	}
}

INSTANTIATE_TEST_SUITE_P(Table, BoardsFileE2e, ::testing::ValuesIn(kFileCases),
                         [](const ::testing::TestParamInfo<FileCase> &info) { return std::string(info.param.name); });

} // namespace
