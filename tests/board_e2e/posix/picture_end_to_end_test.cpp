// The picture of a real vboard's display: `vboard show --png` and the live
// window of `vboard --window` under a private X server.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "board_connect.h"
#include "board_process.h"
#include "lcd_render.h"
#include "temp_dir.h"
#include "x_server.h"

namespace {

using namespace std::chrono_literals;
using board_testing::RunAndCapture;

// Starts real vboard processes and compares the pictures they produce, as PNG files or
// screenshots, with pictures lcdpicture renders from an expected view. PictureTest holds the board
// process, the device handle and the directory that VBOARD_DIR names. Its tests usually start a
// board, write a known text through the handle, then run vboard again as a command that reaches
// that board. PngTargetTest varies what lies at the output path. WindowTest adds an X server,
// which must be up and named in DISPLAY before the board starts, because child processes inherit
// the environment at their start.
const std::string kClock = "02/01 09:05:03";
// Each katakana is a single byte here, so the 9 bytes fill columns 0 to 8.
const std::vector<uint8_t> kText = {0xC3, 0xBD, 0xC4, ' ', 'H', 'E', 'L', 'L', 'O'}; // ﾃｽﾄ HELLO in code page 932

// What the glass shows after WriteKnownDisplay().
lcdpicture::LcdView KnownView()
{
	// The clock covers 14 of the 20 columns and kText 9; the cells after them stay blank.
	lcdpicture::LcdView view = lcdpicture::blankView(20, 2);
	lcdpicture::putText(view, 0, {kClock.begin(), kClock.end()});
	lcdpicture::putText(view, 1, kText);
	return view;
}

std::string OutputPath(const char *name) { return QDir(PICTURE_OUT_DIR).filePath(name).toStdString(); }

// Runs a command line through the shell with stderr joined to stdout.
std::string RunShell(const std::string &command, int &exitCode)
{
	// The shell parses the whole string, so a caller must quote a path that may hold spaces or
	// special characters.
	return RunAndCapture({"/bin/sh", "-c", command + " 2>&1"}, &exitCode);
}

// The files mapped into process `pid` whose names contain one of `names`.
std::vector<std::string> MappedFiles(long pid, const std::vector<std::string> &names)
{
	// Stays empty when the maps file cannot be opened, for instance because the process is gone.
	std::vector<std::string> found;
	std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
	for (std::string line; std::getline(maps, line);) {
		// Addresses, permissions and inode come before the path and hold no slash, so the first
		// slash starts the path. Anonymous mappings and entries such as [heap] have none and are
		// skipped.
		const auto slash = line.find('/');
		if (slash == std::string::npos)
			continue;
		const std::string file = line.substr(slash);
		// One library is mapped in several segments, and one path can match several names; the
		// search in `found` keeps each path once.
		for (const std::string &name : names)
			if (file.find(name) != std::string::npos && std::find(found.begin(), found.end(), file) == found.end())
				found.push_back(file);
	}
	return found;
}

class PictureTest : public testing::Test {
protected:
	void SetUp() override
	{
		// Quasel finds Quasel.atf through the current directory. The change affects the whole
		// process and the programs it starts.
		ASSERT_EQ(::chdir(VBOARD_BIN_DIR), 0);
		ASSERT_FALSE(dir_.Path().empty());
		::setenv("VBOARD_DIR", dir_.Path().c_str(), 1);
	}
	void TearDown() override
	{
		// This also runs after a failed assertion has ended the test early. Zero means that no
		// handle was opened.
		if (handle_ != 0)
			BRT_Close(handle_);
	}

	void StartBoard(std::vector<std::string> args = {})
	{
		board_ = std::make_unique<board_testing::BoardProcess>(VBOARD_EXE, dir_.Path(), 0, std::move(args));
		ASSERT_TRUE(board_->Ready());
	}

	// Through Quasel: the clock on line 1 and "ﾃｽﾄ HELLO" on line 2.
	void WriteKnownDisplay()
	{
		// A fatal failure inside ConnectBoard ends only that function; the wrapper stops this one
		// too, before the handle is used.
		ASSERT_NO_FATAL_FAILURE(ConnectBoard(handle_));
		ASSERT_EQ(ATF_LCDPuts(handle_, kClock.c_str()), BRT_SUCCESS);
		// Moves the write position to the second line; without it the text would carry on behind
		// the clock.
		ASSERT_EQ(ATF_LCDWriteReg(handle_, LCD_LINE2), BRT_SUCCESS);
		// ATF_LCDPuts is given a C string, so the bytes need a terminating zero; kText itself
		// holds none that would cut it short.
		const std::string text(kText.begin(), kText.end());
		ASSERT_EQ(ATF_LCDPuts(handle_, text.c_str()), BRT_SUCCESS);
	}

	std::string Vboard(const std::string &args, int &exitCode) const
	{
		// The command finds the board through VBOARD_DIR, which SetUp() put into the environment.
		return RunShell(std::string(VBOARD_EXE) + " " + args, exitCode);
	}

	// Members are destroyed in reverse order, so the board process object goes before the
	// directory it was started with.
	board_testing::TempDir dir_;
	std::unique_ptr<board_testing::BoardProcess> board_;
	BRT_HANDLE handle_ = 0;
};

TEST_F(PictureTest, ShowPngWritesThePictureOfTheDisplay)
{
	StartBoard();
	WriteKnownDisplay();
	const std::string path = OutputPath("vboard_show.png");
	// The output directory outlives the test. A picture from an earlier run would otherwise hide a
	// command that wrote nothing.
	std::remove(path.c_str());
	int exitCode = -1;
	const std::string out = Vboard("show --board 0 --png " + path, exitCode);
	ASSERT_EQ(exitCode, 0) << out;
	const QImage png(QString::fromStdString(path));
	ASSERT_FALSE(png.isNull());
	// The PNG reader picks a pixel format from the file, so the image is brought to RGB32 before
	// the comparison.
	EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), lcdpicture::renderLcd(KnownView()));
}

TEST_F(PictureTest, ShowPngFailsClearlyWithoutABoardOrAWritableFile)
{
	int exitCode = -1;
	// No board has been started and the directory is new, so there is nothing to find.
	std::string out = Vboard("show --board 0 --png " + dir_.Path() + "/none.png", exitCode);
	EXPECT_EQ(exitCode, 1);
	EXPECT_NE(out.find("vboard show: no board 0"), std::string::npos) << out;

	// From here a board exists, so the failure can only come from writing the file.
	StartBoard();
	out = Vboard("show --board 0 --png " + dir_.Path() + "/missing/dir/x.png", exitCode);
	EXPECT_EQ(exitCode, 1);
	EXPECT_NE(out.find("cannot write " + dir_.Path() + "/missing/dir/x.png: No such file or directory"), std::string::npos)
	    << out;
}

// What `show --png PATH` does with what is at PATH: a file is replaced by
// a new one, anything else is refused, and nothing is left beside it.
struct PngTarget {
	// Becomes part of the test's name, so it must be unique and made of letters, digits and
	// underscores.
	const char *name;
	// Prepares the folder; returns PATH.
	std::function<std::string(const board_testing::TempDir &)> prepare;
	std::string error; // in the output; empty: the picture is written
};

std::string Slurp(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), {});
}

const PngTarget kPngTargets[] = {
    {"nothing_there", [](const board_testing::TempDir &d) { return d.Path() + "/new.png"; }, ""},
    {"a_file_is_replaced", [](const board_testing::TempDir &d) { return d.MakeFile("old.png", "old"); }, ""},
    {"a_link_to_a_file_is_not_followed",
     [](const board_testing::TempDir &d) {
	     const std::string path = d.Path() + "/link.png";
	     // The target lies in the same folder, so writing through the link would show as changed
	     // contents there.
	     return ::symlink(d.MakeFile("target", "mine").c_str(), path.c_str()) == 0 ? path : std::string();
     },
     "it is a symbolic link"},
    {"a_dangling_link_makes_nothing",
     [](const board_testing::TempDir &d) {
	     const std::string path = d.Path() + "/link.png";
	     // Following this link would create "target", which the comparison of the folder would
	     // show as a new entry.
	     return ::symlink((d.Path() + "/target").c_str(), path.c_str()) == 0 ? path : std::string();
     },
     "it is a symbolic link"},
    {"a_fifo_is_refused_without_waiting",
     [](const board_testing::TempDir &d) {
	     const std::string path = d.Path() + "/fifo.png";
	     // Opening a FIFO for writing normally blocks until a reader comes, and this one has no
	     // reader.
	     return ::mkfifo(path.c_str(), 0600) == 0 ? path : std::string();
     },
     "it is not a regular file (a FIFO, a device or a socket)"},
    {"a_device_is_refused", [](const board_testing::TempDir &) { return std::string("/dev/null"); },
     "it is not a regular file (a FIFO, a device or a socket)"},
    {"a_directory_is_refused", [](const board_testing::TempDir &d) { return d.MakeDir("dir.png"); }, "it is a directory"},
};

class PngTargetTest : public PictureTest, public testing::WithParamInterface<PngTarget> {};

// The folder's entries and their contents (links as their targets).
std::map<std::string, std::string> Contents(const std::string &dir)
{
	std::map<std::string, std::string> contents;
	// Links are tested first because is_regular_file() follows them. A FIFO is never opened, as
	// reading it could block. The map sorts by name, so the order of iteration does not matter.
	for (const auto &entry : std::filesystem::directory_iterator(dir))
		contents[entry.path().filename().string()] = entry.is_symlink()
		                                                 ? "-> " + std::filesystem::read_symlink(entry.path()).string()
		                                             : entry.is_regular_file() ? Slurp(entry.path().string())
		                                                                       : "(not a file)";
	return contents;
}

TEST_P(PngTargetTest, IsWrittenOnlyWhereItIsSafe)
{
	StartBoard();
	WriteKnownDisplay();
	// Separate from dir_, so the board's own socket does not appear in the listings.
	board_testing::TempDir files;
	const std::string path = GetParam().prepare(files);
	// An empty path is how a prepare function reports that symlink() or mkfifo() failed.
	ASSERT_FALSE(path.empty());
	auto before = Contents(files.Path());
	int exitCode = -1;
	const std::string out = Vboard("show --png '" + path + "'", exitCode);
	if (!GetParam().error.empty()) {
		EXPECT_EQ(exitCode, 1) << out;
		EXPECT_NE(out.find("vboard show: will not write " + path + ": " + GetParam().error), std::string::npos) << out;
		EXPECT_EQ(Contents(files.Path()), before) << "a file was made or changed";
		return;
	}
	EXPECT_EQ(exitCode, 0) << out;
	const QImage png(QString::fromStdString(path));
	EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), lcdpicture::renderLcd(KnownView()));
	// The picture itself may be new or changed, so its name is dropped from both listings:
	// "/tmp/a/old.png" gives "old.png". Erasing a name that is not there does nothing.
	before.erase(path.substr(path.rfind('/') + 1));
	auto after = Contents(files.Path());
	after.erase(path.substr(path.rfind('/') + 1));
	EXPECT_EQ(after, before) << "something was left beside the picture";
}

INSTANTIATE_TEST_SUITE_P(Targets, PngTargetTest, testing::ValuesIn(kPngTargets),
                         [](const auto &info) { return std::string(info.param.name); });

// The toolkit (Qt, and ICU and glib under it) comes with the drawing
// module, which a board loads only for its first picture.
TEST_F(PictureTest, OnlyABoardThatDrawsMapsTheToolkit)
{
	StartBoard();
	WriteKnownDisplay();
	const std::vector<std::string> toolkit = {"libQt6",         "libicu",         "libglib-2.0",
	                                          "libgobject-2.0", "libgthread-2.0", "vboard-drawing"};
	// The display has been written by now, so this also shows that writing text alone does not
	// load the module.
	EXPECT_EQ(MappedFiles(board_->Pid(), toolkit), std::vector<std::string>{}) << "a board that has drawn nothing";
	int exitCode = -1;
	const std::string out = Vboard("show --board 0 --png " + OutputPath("vboard_show_loads.png"), exitCode);
	ASSERT_EQ(exitCode, 0) << out;
	// The maps read are those of the board, not of the `show` command: the drawing happens in the
	// board's process.
	EXPECT_NE(MappedFiles(board_->Pid(), {"libQt6Gui"}), std::vector<std::string>{}) << "a board that has drawn";
}

// vboard loads its drawing module from beside its own file only: a copy of
// it alone draws nothing, whatever the current directory holds (here the
// build tree's bin/, from where ../lib/vboard holds the module).
TEST_F(PictureTest, DrawingModuleIsFoundBesideTheProgramOnly)
{
	const std::string lonely = dir_.Path() + "/vboard";
	std::filesystem::copy_file(VBOARD_EXE, lonely);
	::setenv("QT_QPA_PLATFORM", "offscreen", 1);
	int exitCode = -1;
	// The offscreen platform needs no X server, so a missing display cannot be the reason for this
	// failure.
	std::string out = RunShell(lonely + " --board 0 --window", exitCode);
	::unsetenv("QT_QPA_PLATFORM");
	EXPECT_EQ(exitCode, 1);
	EXPECT_NE(out.find("vboard: cannot load the drawing module: " + dir_.Path() + "/../lib/vboard/"), std::string::npos) << out;
	EXPECT_NE(::access((dir_.Path() + "/board-0.sock").c_str(), F_OK), 0) << "no board may be left plugged in";

	// Without --window the copy starts normally; the module is missed only when a picture is asked
	// for.
	board_ = std::make_unique<board_testing::BoardProcess>(lonely, dir_.Path(), 0);
	ASSERT_TRUE(board_->Ready());
	out = Vboard("show --board 0 --png " + dir_.Path() + "/none.png", exitCode);
	EXPECT_EQ(exitCode, 1);
	EXPECT_NE(out.find("vboard show: board 0 refused the snapshot"), std::string::npos) << out;
	EXPECT_EQ(board_->Lines().size(), 2u) << "the board still serves";
}

TEST_F(PictureTest, WindowNeedsADisplayAndSaysSo)
{
	// Any of the three could give Qt a platform to use. They stay unset afterwards; WindowTest
	// sets DISPLAY again for itself.
	for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
		::unsetenv(name);
	::setenv("VBOARD_DIR", dir_.Path().c_str(), 1);
	int exitCode = -1;
	const std::string out = Vboard("--board 0 --window", exitCode);
	EXPECT_EQ(exitCode, 1);
	EXPECT_NE(out.find("vboard: --window needs a display"), std::string::npos) << out;
	EXPECT_NE(::access((dir_.Path() + "/board-0.sock").c_str(), F_OK), 0) << "no board may be left plugged in";
}

// vboard --window on a private X server, looked at through screenshots.
class WindowTest : public PictureTest {
protected:
	void SetUp() override
	{
		PictureTest::SetUp();
		ASSERT_TRUE(x_.Ready());
		::setenv("DISPLAY", x_.Display().c_str(), 1);
		::unsetenv("QT_QPA_PLATFORM");
		StartBoard({"--window"});
	}

	QImage Screenshot(const std::string &path) const
	{
		int exitCode = -1;
		// The timeout keeps a hanging capture from stalling the test. An unreadable file gives a
		// null image, which contains no picture, so ScreenShows() tries again.
		RunShell("timeout 10 import -window root " + path, exitCode);
		return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
	}

	// Takes screenshots until one shows `picture` or `limit` passes.
	bool ScreenShows(const QImage &picture, const std::string &path, std::chrono::milliseconds limit) const
	{
		// The limit is checked only after a screenshot, so at least one is taken and the last may
		// end after the limit.
		const auto giveUp = std::chrono::steady_clock::now() + limit;
		do {
			if (Contains(Screenshot(path), picture))
				return true;
		} while (std::chrono::steady_clock::now() < giveUp);
		return false;
	}

	// Pixels only: the screenshot carries a colour space the rendered picture has not.
	static bool Contains(const QImage &screen, const QImage &picture)
	{
		// The bounds include the last position that fits: a picture 100 high on a screen 480 high
		// is tried at y 0 to 380. A screen smaller than the picture gives no match.
		for (int y = 0; y + picture.height() <= screen.height(); ++y)
			for (int x = 0; x + picture.width() <= screen.width(); ++x)
				if (SameAt(screen, picture, x, y))
					return true;
		return false;
	}

	static bool SameAt(const QImage &screen, const QImage &picture, int x, int y)
	{
		// Holds only for 4-byte pixels, so both images must be in a 32-bit format such as RGB32.
		const std::size_t rowBytes = static_cast<std::size_t>(picture.width()) * sizeof(QRgb);
		for (int row = 0; row < picture.height(); ++row) {
			// The cast comes before x is added, so x counts pixels, not bytes.
			const auto *on = reinterpret_cast<const QRgb *>(screen.constScanLine(y + row)) + x;
			if (std::memcmp(on, picture.constScanLine(row), rowBytes) != 0)
				return false;
		}
		return true;
	}

	uint32_t WindowId() const
	{
		int exitCode = -1;
		// The anchors keep out longer titles such as "vboard 01".
		const std::string out = RunShell("xdotool search --name '^vboard 0$'", exitCode);
		// strtoul stops at the line end, so the first window listed is taken; 0 stands for none
		// found.
		return exitCode == 0 ? static_cast<uint32_t>(std::strtoul(out.c_str(), nullptr, 10)) : 0;
	}

	// Belongs to the derived class, so it is destroyed before board_.
	board_testing::XvfbServer x_;
};

TEST_F(WindowTest, FollowsTheDisplayLive)
{
	EXPECT_TRUE(ScreenShows(lcdpicture::renderLcd(lcdpicture::LcdView{}), OutputPath("vboard_window_off.png"), 5s))
	    << "a board fresh from reset shows a dark display";
	WriteKnownDisplay();
	EXPECT_TRUE(ScreenShows(lcdpicture::renderLcd(KnownView()), OutputPath("vboard_window.png"), 5s));
}

TEST_F(WindowTest, BlinkingCursorAnimates)
{
	WriteKnownDisplay();
	ASSERT_EQ(ATF_LCDWriteReg(handle_, 0x0F), BRT_SUCCESS); // display, cursor and blink on
	// Checked in turn: all dots on, the underline alone, all dots on again.
	lcdpicture::LcdView view = KnownView();
	view.cursorOn = view.blinkOn = true;
	// Column 9 of the second line, the cell after the nine bytes of kText.
	view.cursor = lcdpicture::CellPos{9, 1};
	const QImage underline = lcdpicture::renderLcd(view);
	view.blinkPhase = true;
	const QImage allDots = lcdpicture::renderLcd(view);
	// A cursor frozen in either phase fails at least one of the three checks.
	EXPECT_TRUE(ScreenShows(allDots, OutputPath("vboard_window_blink_on.png"), 5s));
	EXPECT_TRUE(ScreenShows(underline, OutputPath("vboard_window_blink_off.png"), 5s));
	EXPECT_TRUE(ScreenShows(allDots, OutputPath("vboard_window_blink_on.png"), 5s));
}

TEST_F(WindowTest, ClosingTheWindowUnplugsTheBoard)
{
	// Waiting for the picture ensures the window is on the screen before it is searched for.
	ASSERT_TRUE(ScreenShows(lcdpicture::renderLcd(lcdpicture::LcdView{}), OutputPath("vboard_window_close.png"), 5s));
	const uint32_t window = WindowId();
	ASSERT_NE(window, 0u);
	ASSERT_TRUE(board_testing::RequestWindowClose(x_.Display(), window));
	EXPECT_EQ(board_->WaitForExit(5s), 0);
	EXPECT_NE(::access(board_->Address().c_str(), F_OK), 0) << "the socket must be gone";
}

TEST_F(WindowTest, InterruptClosesTheWindowAndUnplugsTheBoard)
{
	// The signal is sent only once the window is drawn, so it reaches a running board and not one
	// still starting.
	ASSERT_TRUE(ScreenShows(lcdpicture::renderLcd(lcdpicture::LcdView{}), OutputPath("vboard_window_int.png"), 5s));
	ASSERT_EQ(::kill(static_cast<pid_t>(board_->Pid()), SIGINT), 0);
	EXPECT_EQ(board_->WaitForExit(5s), 0);
	EXPECT_NE(::access(board_->Address().c_str(), F_OK), 0);
}

TEST_F(WindowTest, LosingTheDisplayUnplugsTheBoard)
{
	ASSERT_TRUE(ScreenShows(lcdpicture::renderLcd(lcdpicture::LcdView{}), OutputPath("vboard_window_lost.png"), 5s));
	x_.Stop();
	// Any exit code from 0 up passes, whereas closing the window or an interrupt must give exactly
	// 0.
	EXPECT_GE(board_->WaitForExit(5s), 0) << "it must end by itself";
	EXPECT_NE(::access(board_->Address().c_str(), F_OK), 0) << "a board that has ended must not stay plugged in";
}

} // namespace
