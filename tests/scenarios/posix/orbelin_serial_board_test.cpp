// A display on a USB-serial adapter as a new user drives it: the boards
// file names the serial adapter of a vboard (its pseudo-terminal) as board
// 0, and the library drives it as a real display. The examples hello and
// read_back, built with cc against the installed headers' sources, show
// their text on it and read back what the library's model says;
// brantor-boards sees the line free, then held while Orbelin keeps its
// clock and its text there.
#include <filesystem>
#include <sstream>

#include "orbelin_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace scenarios;

struct Finished {
	int code = -1;
	std::string output; // stdout and stderr, trailing newlines cut off
};

Finished RunToEnd(const std::vector<std::string> &argv, const std::string &directory, const Environment &environment)
{
	Program program(argv, directory, environment);
	Finished finished{program.WaitForExit(HungTestDeadline()), program.Output()};
	while (!finished.output.empty() && finished.output.back() == '\n')
		finished.output.pop_back();
	return finished;
}

bool HasLine(const std::string &text, const std::string &line)
{
	std::istringstream lines(text);
	for (std::string each; std::getline(lines, each);)
		if (each == line)
			return true;
	return false;
}

// The public headers as an installed copy lays them out (include/quasel/),
// the generated version headers of the build tree among them.
std::string IncludeDir(const board_testing::TempDir &work)
{
	const fs::path quasel = work.MakeDir("include/quasel");
	for (const fs::path &header :
	     {fs::path(PROJECT_SOURCE_DIR "/lcdlib/lcd_api.h"), fs::path(PROJECT_SOURCE_DIR "/board/brantor.h"),
	      fs::path(PROJECT_BINARY_DIR "/include/quasel/quasel_version.h"),
	      fs::path(PROJECT_BINARY_DIR "/include/quasel/brantor_version.h")})
		fs::create_symlink(header, quasel / header.filename());
	return work.Path() + "/include";
}

// examples/`name`/`name`.c built with cc as a user builds it; the program's
// path, empty when it did not build.
std::string BuildExample(const board_testing::TempDir &work, const std::string &include, const std::string &name)
{
	const std::string program = work.Path() + "/" + name;
	const Finished built =
	    RunToEnd({"/usr/bin/cc", "-std=c99", "-Wall", "-Wextra", "-Werror", "-o", program,
	              PROJECT_SOURCE_DIR "/examples/" + name + "/" + name + ".c", "-I" + include, "-L" PROJECT_BINARY_DIR "/lib",
	              "-lQuasel", "-lBrantor", "-Wl,-rpath," PROJECT_BINARY_DIR "/lib"},
	             work.Path(), {});
	EXPECT_EQ(built.code, 0) << name << " does not build: " << built.output;
	return built.code == 0 ? program : std::string();
}

StateTest LineStartsWith(int index, const std::string &start)
{
	return [=](const nlohmann::json &state) { return StartsWith(Line(state, index), start); };
}

// Line 1 is `text` and blanks.
StateTest LineOneIs(const std::string &text)
{
	return [=](const nlohmann::json &state) {
		const std::string line = Line(state, 0);
		return StartsWith(line, text) && line.find_first_not_of(' ', text.size()) == std::string::npos;
	};
}

class OrbelinSerialBoardTest : public OrbelinTest {
	bool WithBoard() const override { return false; }
};

TEST_F(OrbelinSerialBoardTest, ExamplesAndOrbelinDriveTheDisplayOnTheAdapter)
{
	const board_testing::TempDir work;
	const std::string lcd = work.Path() + "/lcd";
	board_ = std::make_unique<board_testing::BoardProcess>(VBoardExe(), set_.Name(), 0,
	                                                       std::vector<std::string>{"--geometry", "20x2", "--serial", lcd});
	ASSERT_TRUE(board_->Ready());
	const std::string boards = work.MakeFile("boards.conf", "# the display on the adapter\nboard 0 serial " + lcd + "\n");
	const Environment environment{{"BRANTOR_BOARDS=" + boards}};
	const std::string include = IncludeDir(work);
	const std::string hello = BuildExample(work, include, "hello");
	const std::string readBack = BuildExample(work, include, "read_back");
	ASSERT_FALSE(hello.empty() || readBack.empty());
	const std::string listing = OrbelinDir() + "/brantor-boards";
	const std::string board = "board 0: serial " + lcd + " (lcdserializer, 9600 baud): ";
	const Finished free = RunToEnd({listing}, OrbelinDir(), environment);
	EXPECT_TRUE(HasLine(free.output, board + "there and free")) << "brantor-boards says: " << free.output;

	const Finished helloRun = RunToEnd({hello}, OrbelinDir(), environment);
	ASSERT_EQ(helloRun.code, 0) << "hello failed: " << helloRun.output;
	EXPECT_TRUE(WaitForState(*board_, LineOneIs("HELLO"))) << board_->Show();
	const auto shown = State();
	EXPECT_TRUE(shown["serial"]["bytes_taken"].get<int64_t>() > 0 && shown["controller"]["display_on"].get<bool>() &&
	            shown["controller"]["ignored_while_busy"].get<int64_t>() == 0)
	    << "the adapter's display: " << shown.dump();

	const Finished readBackRun = RunToEnd({readBack}, OrbelinDir(), environment);
	ASSERT_EQ(readBackRun.code, 0) << "read_back failed: " << readBackRun.output;
	EXPECT_EQ(readBackRun.output, "busy flag: 0\naddress counter: 0x09\nline 1: \"READ BACK           \"");
	EXPECT_TRUE(WaitForState(*board_, LineOneIs("READ BACK"))) << board_->Show();

	StartOrbelin(environment);
	ASSERT_TRUE(WaitForState(*board_, ShowsClock())) << "line 1 shows no clock: " << board_->Show();
	const std::string first = Line(State(), 0);
	EXPECT_TRUE(WaitForState(*board_, [&](const nlohmann::json &state) { return Line(state, 0) != first; }))
	    << "the clock does not tick: " << first;
	const Finished held = RunToEnd({listing}, OrbelinDir(), environment);
	EXPECT_TRUE(HasLine(held.output, board + "busy: another program holds it"))
	    << "with Orbelin running brantor-boards says: " << held.output;

	const std::string text = "ON THE WIRE";
	session_->Press(window_, {"Tab"});
	session_->Type(window_, text);
	session_->Press(window_, {"Tab", "space"});
	ASSERT_TRUE(WaitForState(*board_, LineStartsWith(1, text))) << board_->Show();
	session_->Press(window_, scenario_platform::kEndFromShowButton);
	EXPECT_EQ(session_->WaitForExit(HungTestDeadline()), 0) << "Enter on 終了 did not end Orbelin";
	EXPECT_TRUE(LineStartsWith(1, text)(State())) << "line 2 was not kept: " << board_->Show();
}

} // namespace
