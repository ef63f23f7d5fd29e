// What only Linux users meet: the window's look under each locale they may
// run it in, an installed copy found by itself, a board found by the name
// of its set under $XDG_RUNTIME_DIR, and no display to open a window on.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "orbelin_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace scenarios;

const Rectangle kMainWindow{0, 0, 271, 119}; // the template's place and size in IPAPGothic's dialog units

struct Locale {
	const char *lang;
	const char *name;
};

class OrbelinLookTest : public OrbelinTest, public ::testing::WithParamInterface<Locale> {};

// Under each locale its users may run it in: the main window at its
// template's place and size, and the prompt on one line (nothing drawn
// below the static's first line). Tab to 表示 and Enter press it; one
// more Tab gives the default back to 終了, which Enter then presses.
TEST_P(OrbelinLookTest, WindowKeepsItsSizeThePromptOneLineAndEnterPressesTheFocusedButton)
{
	const std::string name = std::string("look_") + GetParam().name;
	StartOrbelin({{std::string("LANG=") + GetParam().lang}});
	EXPECT_EQ(session_->Geometry(window_), kMainWindow);
	// The prompt's static (8,6 134 x 12 units) is 14,10 235 x 20 pixels; its
	// first line is 13 pixels high, so rows 23 to 29 stay empty.
	ASSERT_TRUE(session_->WaitForPicture(
	    window_,
	    [](const Picture &picture) {
		    for (int y = 23; y < 30; ++y)
			    for (int x = 14; x < 14 + 235; ++x)
				    if (picture.Brightness(x, y) <= 0.6)
					    return false;
		    return true;
	    },
	    HungTestDeadline()))
	    << "the prompt wraps to a second line";

	session_->Press(window_, {"Tab"});
	session_->Type(window_, name);
	session_->Press(window_, {"Tab", "Return"});
	EXPECT_TRUE(WaitForState(*board_, [&](const nlohmann::json &state) { return StartsWith(Line(state, 1), name); }))
	    << "Enter on 表示 did not show the text: " << board_->Show();
	EXPECT_TRUE(session_->Running()) << "Enter on 表示 ended Orbelin";
	session_->Press(window_, {"Tab", "Return"});
	EXPECT_EQ(session_->WaitForExit(HungTestDeadline()), 0) << "Enter on 終了 did not end Orbelin";
}

const Locale kLocales[] = {{"C", "C"}, {"ja_JP.UTF-8", "ja_JP"}, {"en_US.UTF-8", "en_US"}, {"de_DE.UTF-8", "de_DE"}};
INSTANTIATE_TEST_SUITE_P(Locales, OrbelinLookTest, ::testing::ValuesIn(kLocales),
                         [](const auto &info) { return std::string(info.param.name); });

// Orbelin with nothing in its environment but PATH, DISPLAY, VBOARD_DIR, TZ
// and `more`, run from /: its clock on line 1 (as `show` gives the board's
// state) shows that it found its libraries and the module by itself.
void ExpectClockFromAlone(OrbelinSession &session, const std::function<std::string()> &show, const std::string &program,
                          const std::string &boardSet, std::vector<std::string> more = {})
{
	more.insert(more.end(), {"PATH=/usr/bin:/bin", session.DisplayVariable(), "VBOARD_DIR=" + boardSet, "TZ=UTC"});
	ASSERT_TRUE(session.Start(program, "/", {more, true}));
	EXPECT_TRUE(WaitForShownState(show, ShowsClock())) << program << " shows no clock: " << show() << session.Output();
}

class InstalledOrbelinTest : public OrbelinTest {
	bool WithBoard() const override { return false; }
};

// Installed to a fresh prefix, the programs find their libraries and the
// module without any help from the build tree or the environment.
TEST_F(InstalledOrbelinTest, ProgramsFindTheirLibrariesAndTheModule)
{
	const board_testing::TempDir work;
	const std::string prefix = work.Path() + "/prefix";
	int code = -1;
	const std::string log =
	    board_testing::RunAndCapture({CMAKE_COMMAND, "--install", PROJECT_BINARY_DIR, "--prefix", prefix}, &code, true);
	ASSERT_EQ(code, 0) << log;
	for (const char *file : {"bin/Orbelin", "bin/vboard", "share/quasel/Quasel.atf", "lib/libQuasel.so.1", "lib/libBrantor.so.1",
	                         "include/quasel/lcd_api.h", "include/quasel/brantor.h", "share/applications/orbelin.desktop",
	                         "share/icons/hicolor/32x32/apps/orbelin.png", "share/icons/hicolor/16x16/apps/orbelin.png",
	                         "share/man/man1/vboard.1.gz"})
		EXPECT_TRUE(fs::exists(prefix + "/" + file)) << "not installed: " << file;
	const std::string libraries = board_testing::RunAndCapture({"/usr/bin/ldd", prefix + "/bin/Orbelin"});
	EXPECT_NE(libraries.find("=> " + prefix + "/bin/../lib/libQuasel.so.1"), std::string::npos)
	    << "Orbelin does not use the installed Quasel: " << libraries;

	const board_testing::BoardProcess board(prefix + "/bin/vboard", set_.Name(), 0);
	ASSERT_TRUE(board.Ready());
	ExpectClockFromAlone(
	    *session_, [&] { return board.Show(true); }, prefix + "/bin/Orbelin", set_.Name());
}

class OrbelinBoardByNameTest : public OrbelinTest {
	bool WithBoard() const override { return false; }
};

// VBOARD_DIR with a name: the board plugged in from one directory is the
// one Orbelin, started from another, finds; its directory is made private
// under the default one ($XDG_RUNTIME_DIR/vboard).
TEST_F(OrbelinBoardByNameTest, BoardPluggedInFromOneDirectoryIsFoundFromAnother)
{
	const board_testing::TempDir work;
	const std::string run = work.MakeDir("run");
	ASSERT_EQ(::chmod(run.c_str(), 0700), 0);
	const std::string from = work.MakeDir("a");
	const std::vector<std::string> named{"XDG_RUNTIME_DIR=" + run, "VBOARD_DIR=h3"};
	Program board({VBoardExe(), "--board", "0"}, from, {named});
	const std::string socket = run + "/vboard/h3/board-0.sock";
	const auto deadline = HungTestDeadline();
	struct stat st {};
	while (::lstat(socket.c_str(), &st) != 0 && board.Running() && Clock::now() < deadline)
		std::this_thread::yield();
	ASSERT_TRUE(S_ISSOCK(st.st_mode)) << "no socket at " << socket << ": " << board.Output();
	EXPECT_FALSE(fs::exists(from + "/h3")) << "the board made a folder where it was started";
	for (const std::string &dir : {run + "/vboard", run + "/vboard/h3"}) {
		ASSERT_EQ(::stat(dir.c_str(), &st), 0);
		EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
	}
	// vboard show from / finds it too, and so does Orbelin.
	const auto show = [&] {
		Program shown({VBoardExe(), "show", "--board", "0", "--json"}, "/", {named});
		shown.WaitForExit(HungTestDeadline());
		return shown.Output();
	};
	EXPECT_FALSE(nlohmann::json::parse(show(), nullptr, false).is_discarded()) << show();
	ExpectClockFromAlone(*session_, show, OrbelinExe(), "h3", {"XDG_RUNTIME_DIR=" + run});
}

// The test's environment without the variables that name a display, with
// DISPLAY=`display` and the boards of `boardSet`.
Environment WithDisplay(const std::string &display, const std::string &boardSet)
{
	Environment environment{{}, true};
	for (char **variable = environ; *variable; ++variable) {
		const std::string assignment = *variable;
		const std::string name = assignment.substr(0, assignment.find('='));
		if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" && name != "VBOARD_DIR")
			environment.variables.push_back(assignment);
	}
	environment.variables.insert(environment.variables.end(), {"DISPLAY=" + display, "VBOARD_DIR=" + boardSet});
	return environment;
}

// Without a display (none set, or one no X server answers), Orbelin says so
// in one line on stderr and exits 1, before it touches the board.
TEST(OrbelinWithoutDisplayTest, SaysSoInOneLineOnStderrAndExitsOne)
{
	const board_testing::TempDir work;
	const board_testing::BoardSet set;
	for (const std::string &display : {std::string(), work.Path() + "/no-x-server:0"}) {
		SCOPED_TRACE("DISPLAY='" + display + "'");
		Program orbelin({OrbelinExe()}, OrbelinDir(), WithDisplay(display, set.Name()), Streams::Apart);
		EXPECT_EQ(orbelin.WaitForExit(HungTestDeadline()), 1) << orbelin.Errors();
		const std::string errors = orbelin.Errors();
		EXPECT_TRUE(StartsWith(errors, "Orbelin: no display to open its window on (")) << errors;
		EXPECT_TRUE(std::count(errors.begin(), errors.end(), '\n') == 1 && errors.back() == '\n')
		    << "stderr is not one line: " << errors;
		EXPECT_EQ(orbelin.Output(), "");
	}
}

} // namespace
