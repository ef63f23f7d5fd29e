// The real Orbelin on a real board as its users run it: the clock and the
// text line, the message without a board, the window's look under each
// locale it may run in, the About box, an installed copy and a board found
// by the name of its set.
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "orbelin_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace scenarios;

const Rectangle kMainWindow{0, 0, 271, 119}; // the template's place and size in IPAPGothic's dialog units

// The display RAM's bytes of line `index` (40 cells a line).
std::vector<int> Bytes(const nlohmann::json &state, int index)
{
	const auto &ddram = state["controller"]["ddram"];
	return std::vector<int>(ddram.begin() + index * 40, ddram.begin() + index * 40 + 20);
}

std::string Describe(const Rectangle &r)
{
	return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}

bool StartsWith(const std::string &text, const std::string &start) { return text.compare(0, start.size(), start) == 0; }

using OrbelinE2eTest = OrbelinTest;

// The clock starts at a fixed time and keeps ticking; text reaches line 2
// as the code page's bytes; Enter on 終了 ends the program and the display
// keeps both lines.
TEST_F(OrbelinE2eTest, ClockTicksTextReachesLineTwoAndTheDisplayKeepsBoth)
{
	const std::string text = "ﾃｽﾄ HELLO";
	session_->BindKeysFor(text);
	StartOrbelin({{"FAKETIME=@2027-02-01 09:05:03", "FAKETIME_DONT_FAKE_MONOTONIC=1",
	               "LD_PRELOAD=/usr/lib/" ORBELIN_MULTIARCH "/faketime/libfaketime.so.1"}});
	ASSERT_TRUE(WaitForState(*board_, ShowsClock("02/01 09:05:"))) << board_->Show();
	const std::string first = Line(State(), 0);
	EXPECT_TRUE(WaitForState(*board_, [&](const nlohmann::json &state) { return Line(state, 0) != first; }))
	    << "the clock does not tick: " << first;

	session_->Press(window_, {"Tab"});
	session_->Type(window_, text);
	session_->Press(window_, {"Tab", "space"});
	ASSERT_TRUE(WaitForState(*board_, [&](const nlohmann::json &state) { return StartsWith(Line(state, 1), text); }))
	    << board_->Show();
	const std::vector<int> bytes = Bytes(State(), 1);
	EXPECT_EQ(std::vector<int>(bytes.begin(), bytes.begin() + 3), (std::vector<int>{0xC3, 0xBD, 0xC4}))
	    << "the katakana did not reach the display as bytes of code page 932";

	session_->Press(window_, {"shift+Tab", "shift+Tab", "Return"});
	EXPECT_EQ(session_->WaitForExit(HungTestDeadline()), 0) << "Enter on 終了 did not end Orbelin";
	const auto state = State();
	EXPECT_TRUE(StartsWith(Line(state, 0), "02/01 09:05:")) << "line 1 was not kept: " << Line(state, 0);
	EXPECT_TRUE(StartsWith(Line(state, 1), text)) << "line 2 was not kept: " << Line(state, 1);
}

class OrbelinWithoutBoardTest : public OrbelinTest {
	bool WithBoard() const override { return false; }
};

// Without a board the message comes before the window; closing it opens
// the window and the program goes on.
TEST_F(OrbelinWithoutBoardTest, MessageComesFirstThenTheWindow)
{
	ASSERT_TRUE(session_->Start(ORBELIN_EXE, ORBELIN_DIR));
	CloseLoneMessage();
	EXPECT_TRUE(session_->Running());
}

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

// The About box (411 x 89) centred over the main window (271 x 119), chosen
// from the system menu with its access key: with the main window at its
// template's place 0,0 it is pushed right to the screen's left edge; over
// the main window moved to 200,200 it is centred. Esc closes it, the main
// window stays put and the program goes on.
TEST_F(OrbelinE2eTest, AboutBoxOpensCentredOverTheMainWindow)
{
	StartOrbelin();
	ASSERT_EQ(session_->Geometry(window_), kMainWindow);
	struct Case {
		int mainX, mainY;
		Rectangle about;
	};
	for (const Case &c : {Case{0, 0, {0, 15, 411, 89}}, Case{200, 200, {130, 215, 411, 89}}}) {
		SCOPED_TRACE("main window at " + std::to_string(c.mainX) + "," + std::to_string(c.mainY));
		ASSERT_TRUE(session_->Move(window_, c.mainX, c.mainY));
		const Rectangle main = session_->Geometry(window_);
		const std::vector<WindowId> before = session_->MappedWindows();
		session_->Press(window_, {"alt+space"});
		ASSERT_NE(session_->WaitForWindow({}, HungTestDeadline(), before), 0u) << "no system menu";
		session_->Press(window_, {"a"});
		const WindowId about = session_->WaitForWindow(kAboutTitle, HungTestDeadline());
		ASSERT_NE(about, 0u) << "the About box did not open";
		EXPECT_TRUE(session_->WaitForGeometry(about, c.about, HungTestDeadline()))
		    << "the About box is at " << Describe(session_->Geometry(about)) << ", the main window at " << Describe(main);
		EXPECT_EQ(session_->Geometry(window_), main) << "the main window moved";
		session_->Press(about, {"Escape"});
		EXPECT_TRUE(session_->WaitUntilGone(about, HungTestDeadline())) << "Esc did not close the About box";
		EXPECT_TRUE(session_->Running()) << "Orbelin ended with the About box";
		EXPECT_EQ(session_->MappedWindows(kTitle).size(), 1u) << "the main window is gone";
	}
}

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
	Program board({VBOARD_EXE, "--board", "0"}, from, {named});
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
		Program shown({VBOARD_EXE, "show", "--board", "0", "--json"}, "/", {named});
		shown.WaitForExit(HungTestDeadline());
		return shown.Output();
	};
	EXPECT_FALSE(nlohmann::json::parse(show(), nullptr, false).is_discarded()) << show();
	ExpectClockFromAlone(*session_, show, ORBELIN_EXE, "h3", {"XDG_RUNTIME_DIR=" + run});
}

} // namespace
