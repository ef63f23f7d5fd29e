// vboard as a command: help, version, usage errors and the errors a user
// meets first, each with its exit status and its words.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "temp_dir.h"
#include "board_process.h"
#include "framing.h"

namespace {

// What one run of vboard left behind. The exit code starts at -1, which no exited process can
// report, since a status is 0 to 255.
struct Outcome {
	int exitCode = -1;
	std::string out;
	std::string err;
};

// Where the case's VBOARD_DIR points.
enum class SocketDir { Missing, OpenToOthers, BoardRunning, RelativePath, Dot };

// One command line and all it must produce. `args` is pasted into a shell command, so shell
// quoting works in it: `--serial ''` passes an empty argument. An empty `out` is a check too:
// stdout must then be empty.
struct CommandCase {
	const char *name;
	SocketDir dir;
	std::string args;
	int exitCode;
	std::vector<std::string> out; // each must appear on stdout
	std::string err;              // stderr, exactly; "@" stands for the socket directory
};

// Usage errors end with this text on stderr, and --help prints it on stdout. It and kOptionLines
// must stay above kCases: objects in one source file are initialised in order, and kCases copies
// both while it is built.
const std::string kUsage = "usage: vboard [--board N] [--geometry WxH] [--trace] [--window] [--serial PATH [--framing NAME]]\n"
                           "       vboard show [--board N] [--json | --png FILE]\n"
                           "       vboard --help | --version\n";

// The newline and two spaces in front tie a match to the start of a line in the option list, and
// the space at the end keeps a longer option with the same beginning from matching.
// NameEveryOptionOfTheHelp cuts the option out by these positions, so keep the layout.
const std::vector<std::string> kOptionLines = {"\n  --board N ",     "\n  --geometry WxH ", "\n  --trace ", "\n  --window ",
                                               "\n  --serial PATH ", "\n  --framing NAME ", "\n  --json ",  "\n  --png FILE ",
                                               "\n  --help ",        "\n  --version "};

// What --help must contain, as separate pieces. Each is searched for on its own, so their order
// here does not matter.
std::vector<std::string> HelpOutput()
{
	std::vector<std::string> out = kOptionLines;
	out.insert(out.begin(), kUsage);
	return out;
}

// Cases with exit status 2 are usage errors, whose stderr is one message followed by kUsage. Those
// with status 1 are well-formed commands that fail on the directory or the board, and they print
// no usage.
const CommandCase kCases[] = {
    {"help", SocketDir::Missing, "--help", 0, HelpOutput(), ""},
    {"help_of_show", SocketDir::Missing, "show --help", 0, HelpOutput(), ""},
    {"version", SocketDir::Missing, "--version", 0, {"vboard " PROJECT_VERSION "\n"}, ""},
    {"unknown_option", SocketDir::Missing, "--bogus", 2, {}, "vboard: unexpected argument '--bogus'\n" + kUsage},
    {"missing_value", SocketDir::Missing, "show --board", 2, {}, "vboard: --board needs a value\n" + kUsage},
    {"serial_without_path", SocketDir::Missing, "--serial", 2, {}, "vboard: --serial needs a value\n" + kUsage},
    {"serial_empty_path",
     SocketDir::Missing,
     "--serial ''",
     2,
     {},
     "vboard: --serial wants the path of the link to make\n" + kUsage},
    {"serial_with_show", SocketDir::Missing, "show --serial x", 2, {}, "vboard: --serial does not go with show\n" + kUsage},
    {"unknown_framing",
     SocketDir::Missing,
     "--serial x --framing ethlcd",
     2,
     {},
     "vboard: --framing wants one of lcdserializer, los-panel, vdr-lcd, vdr-wakeup, pertelian, ezio\n" + kUsage},
    {"framing_lcdd_sends_wrongly",
     SocketDir::Missing,
     "--serial x --framing picanlcd",
     2,
     {},
     "vboard: --framing picanlcd is not served: LCDd 0.5.9 sends the display number (0x00 or 0x01) instead of the "
     "data escape "
     "0x12 before each data byte 0x00-0x1F (use one of lcdserializer, los-panel, vdr-lcd, vdr-wakeup, pertelian, ezio)\n" +
         kUsage},
    {"framing_without_serial", SocketDir::Missing, "--framing ezio", 2, {}, "vboard: --framing goes with --serial\n" + kUsage},
    {"framing_with_show", SocketDir::Missing, "show --framing ezio", 2, {}, "vboard: --framing does not go with show\n" + kUsage},
    {"bad_geometry",
     SocketDir::Missing,
     "--geometry 20x3",
     2,
     {},
     "vboard: --geometry wants 8x1, 16x1, 16x1h, 8x2, 16x2, 16x4, 20x1, 20x2, 20x4, 24x2, 40x1 or 40x2\n" + kUsage},
    {"bad_number", SocketDir::Missing, "--board x", 2, {}, "vboard: --board wants a number\n" + kUsage},
    {"json_and_png",
     SocketDir::Missing,
     "show --json --png a.png",
     2,
     {},
     "vboard: --json and --png do not go together\n" + kUsage},
    {"show_option_without_show",
     SocketDir::Missing,
     "--json",
     2,
     {},
     "vboard: --json goes with show only (vboard show --json)\n" + kUsage},
    {"no_board_no_directory",
     SocketDir::Missing,
     "show",
     1,
     {},
     "vboard show: no board 0 is plugged in (start one with: vboard --board 0)\n"},
    {"no_such_board",
     SocketDir::BoardRunning,
     "show --board 7 --json",
     1,
     {},
     "vboard show: no board 7 is plugged in (start one with: vboard --board 7)\n"},
    {"directory_open_to_others",
     SocketDir::OpenToOthers,
     "show",
     1,
     {},
     "vboard show: socket directory @ is open to other users (mode 0755; make it private with: chmod 700 @)\n"},
    {"board_taken",
     SocketDir::BoardRunning,
     "--board 0",
     1,
     {},
     "vboard: board 0 is already plugged in by another program at @/board-0.sock "
     "(end that one, or pick another number with --board N)\n"},
    {"relative_directory",
     SocketDir::RelativePath,
     "show",
     1,
     {},
     "vboard show: VBOARD_DIR=@ is a relative path, which names another directory from each current directory "
     "(give the path from /, or a name without '/' for a set of boards of your own)\n"},
    {"relative_directory_of_a_board",
     SocketDir::RelativePath,
     "--board 0",
     1,
     {},
     "vboard: VBOARD_DIR=@ is a relative path, which names another directory from each current directory "
     "(give the path from /, or a name without '/' for a set of boards of your own)\n"},
    {"dot_is_no_name",
     SocketDir::Dot,
     "show",
     1,
     {},
     "vboard show: VBOARD_DIR=.. is not a name for a set of boards (pick a name without '/', or a path from /)\n"},
};

// Replaces each `from`, going on behind the text just put in. That lets `to` contain `from`:
// turning "-" into "\-" makes "--board" into "\-\-board" and ends, where a search from the start
// would find the same hyphen for ever. `from` must not be empty.
std::string ReplaceAll(std::string text, const std::string &from, const std::string &to)
{
	for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
		text.replace(at, from.size(), to);
	return text;
}

class CommandLineTest : public testing::TestWithParam<CommandCase> {
protected:
	// Prepares the case's directory and returns the value for VBOARD_DIR. An empty string means
	// that the board did not start, and the test stops on it.
	std::string DirectoryFor(SocketDir kind)
	{
		switch (kind) {
		// Only a path: nothing is created there.
		case SocketDir::Missing: return dir_.Path() + "/missing";
		case SocketDir::OpenToOthers: {
			// The mode is set by chmod, which the umask does not cut, because the expected message
			// quotes 0755.
			const std::string path = dir_.MakeDir("open");
			::chmod(path.c_str(), 0755);
			return path;
		}
		case SocketDir::BoardRunning: {
			const std::string path = dir_.MakeDir("running");
			::chmod(path.c_str(), 0700);
			// Kept in a member so that this board is still running when the command under test
			// starts.
			board_ = std::make_unique<board_testing::BoardProcess>(VBOARD_EXE, path, 0);
			return board_->Ready() ? path : std::string();
		}
		// The first part, "h3", is the name ExitStatusAndWords looks for afterwards; change both
		// together.
		case SocketDir::RelativePath: return "h3/boards";
		case SocketDir::Dot: return "..";
		}
		return {};
	}

	// Runs vboard once through the shell, with `socketDir` as its VBOARD_DIR, and collects status,
	// stdout and stderr.
	Outcome Run(const std::string &socketDir, const std::string &args)
	{
		const std::string errFile = dir_.Path() + "/stderr";
		// The cd makes relative paths land in the case's own temporary directory. The exec puts
		// vboard in the shell's place, so the status is vboard's own. stderr goes to a file to
		// keep it apart from the captured stdout.
		const std::string command =
		    "cd '" + dir_.Path() + "' && VBOARD_DIR='" + socketDir + "' exec " VBOARD_EXE " " + args + " 2>" + errFile;
		Outcome outcome;
		outcome.out = board_testing::RunAndCapture({"/bin/sh", "-c", command}, &outcome.exitCode);
		// Read only after the command has ended, when its stderr is complete.
		std::ifstream err(errFile);
		outcome.err.assign(std::istreambuf_iterator<char>(err), {});
		return outcome;
	}

	// Declared before board_, so destroyed after it: the board ends while its socket directory
	// still exists.
	board_testing::TempDir dir_;
	std::unique_ptr<board_testing::BoardProcess> board_;
};

TEST_P(CommandLineTest, ExitStatusAndWords)
{
	const CommandCase &c = GetParam();
	const std::string socketDir = DirectoryFor(c.dir);
	ASSERT_FALSE(socketDir.empty());
	const Outcome outcome = Run(socketDir, c.args);
	EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
	// Compared whole, so an extra warning fails the case as well. With "@" filled in,
	// "@/board-0.sock" becomes the socket's path in this run's directory; texts without "@" stay
	// as they are.
	EXPECT_EQ(outcome.err, ReplaceAll(c.err, "@", socketDir));
	for (const std::string &piece : c.out)
		EXPECT_NE(outcome.out.find(piece), std::string::npos) << "no '" << piece << "' in:\n" << outcome.out;
	// The loop above checks nothing for an empty list, so silence on stdout needs a check of its
	// own.
	if (c.out.empty()) {
		EXPECT_EQ(outcome.out, "");
	}
	// Run works inside dir_, so a relative "h3/boards" taken literally would have created h3 here.
	// The check runs for every case and costs nothing in the others.
	struct stat st {};
	EXPECT_NE(::stat((dir_.Path() + "/h3").c_str(), &st), 0) << "a directory was made from a relative VBOARD_DIR";
}

// Every option --help lists is in the manual page and in the README.
TEST(VboardDocuments, NameEveryOptionOfTheHelp)
{
	const auto read = [](const char *path) {
		std::ifstream in(path);
		return std::string(std::istreambuf_iterator<char>(in), {});
	};
	const std::string manPage = read(VBOARD_MAN_PAGE);
	const std::string readme = read(README_FILE);
	// An unreadable file reads as an empty string; stopping here gives one clear failure instead
	// of one for each option.
	ASSERT_FALSE(manPage.empty());
	ASSERT_FALSE(readme.empty());
	for (const std::string &line : kOptionLines) {
		// The name starts at index 3, behind the newline and two spaces. For --board the next
		// space is at 10, so 10 - 3 = 7 characters are taken.
		const std::string option = line.substr(3, line.find(' ', 3) - 3); // "\n  --board N " -> "--board"
		// The manual page writes its hyphens as "\-", so the option is searched for in that form;
		// the README has it plain.
		EXPECT_NE(manPage.find(ReplaceAll(option, "-", "\\-")), std::string::npos) << option << " is not in vboard.1";
		EXPECT_NE(readme.find(option), std::string::npos) << option << " is not in README.md";
	}
}

// --help, the manual page and the README name every framing the board serves.
TEST(VboardDocuments, NameEveryFramingServed)
{
	const auto read = [](const char *path) {
		std::ifstream in(path);
		return std::string(std::istreambuf_iterator<char>(in), {});
	};
	int status = 0;
	const std::string help = board_testing::RunAndCapture({VBOARD_EXE, "--help"}, &status);
	// Here the page is unescaped instead of the name escaped, so that one plain name such as
	// "vdr-lcd" serves all three texts.
	const std::string manPage = ReplaceAll(read(VBOARD_MAN_PAGE), "\\-", "-");
	const std::string readme = read(README_FILE);
	for (const framing::Framing &framing : framing::All()) {
		// A framing with a recorded LCDd fault is not served, so the documents need not offer it.
		if (!framing.lcddFault.empty())
			continue;
		const std::string name(framing.name);
		EXPECT_NE(help.find(name), std::string::npos) << name << " is not in --help";
		EXPECT_NE(manPage.find(name), std::string::npos) << name << " is not in vboard.1";
		// Looks for the table cell, such as "| `ezio` |", because the bare name elsewhere in the
		// README would not show that the table has its row.
		EXPECT_NE(readme.find("| `" + name + "` |"), std::string::npos) << name << " is not in the README's table";
	}
}

// The manual page names the geometries --help names, in the same words.
TEST(VboardDocuments, NameEveryGeometryOfTheHelp)
{
	std::ifstream in(VBOARD_MAN_PAGE);
	// The page may break the list across lines, so newlines become spaces before the comparison.
	const std::string manPage = ReplaceAll(std::string(std::istreambuf_iterator<char>(in), {}), "\n", " ");
	int status = 0;
	const std::string help = board_testing::RunAndCapture({VBOARD_EXE, "--help"}, &status);
	const std::string lead = "Geometries (--geometry):\n  ";
	const std::size_t from = help.find(lead);
	ASSERT_NE(from, std::string::npos) << help;
	// The list runs from behind the heading to the first full stop that ends a line. Both
	// positions count from the start of `help`, so the heading's offset and length are taken off
	// to get the list's length.
	const std::string list = help.substr(from + lead.size(), help.find(".\n", from) - from - lead.size());
	// Shows that the cut really holds geometries; an empty list would be found in any page with a
	// full stop.
	EXPECT_NE(list.find("16x1h"), std::string::npos) << list;
	// The full stop added to the list makes the page end it at the same entry.
	EXPECT_NE(manPage.find(list + "."), std::string::npos) << "vboard.1 does not name " << list;
}

// --help, both manual pages and the README say what VBOARD_DIR means in the
// same words (manual pages and README fold lines anywhere).
TEST(VboardDocuments, SayWhatVboardDirMeansInTheSameWords)
{
	// Brings roff, Markdown and plain text to one form: line ends become spaces and the markup
	// goes.
	const auto words = [](const std::string &text) {
		std::string joined;
		for (char c : text)
			joined += c == '\n' ? ' ' : c;
		// The first character picks the replacement: "\-" becomes "-", "= " becomes "=", the rest
		// vanish. So ".BI VBOARD_DIR= NAME" turns into "VBOARD_DIR=NAME", as roff prints it, since
		// .BI joins its arguments without a space.
		for (const char *roff : {"\\-", "`", ".BI ", ".B ", "= "})
			joined = ReplaceAll(joined, roff, roff[0] == '\\' ? "-" : roff[0] == '=' ? "=" : "");
		return joined;
	};
	const auto read = [](const char *path) {
		std::ifstream in(path);
		return std::string(std::istreambuf_iterator<char>(in), {});
	};
	int status = 0;
	const std::string help = board_testing::RunAndCapture({VBOARD_EXE, "--help"}, &status);
	const std::string meaning = "picks a private set of boards of that name, the same from any directory";
	const std::string path = "(a path from /) is the directory of the boards' sockets itself; a relative path is refused";
	// Each text is paired with the name that a failure message shows for it.
	for (const auto &[name, text] : {std::pair<const char *, std::string>{"--help", help},
	                                 {"vboard.1", read(VBOARD_MAN_PAGE)},
	                                 {"Orbelin.1", read(ORBELIN_MAN_PAGE)},
	                                 {"README.md", read(README_FILE)}}) {
		const std::string said = words(text);
		EXPECT_NE(said.find("VBOARD_DIR=NAME (a name without '/') " + meaning), std::string::npos) << name << ": " << said;
		EXPECT_NE(said.find(path), std::string::npos) << name;
	}
}

// Both manual pages have the sections a user looks for, and name the
// environment the programs read.
TEST(VboardDocuments, ManualPagesHaveTheirSections)
{
	const auto read = [](const char *path) {
		std::ifstream in(path);
		return std::string(std::istreambuf_iterator<char>(in), {});
	};
	for (const char *path : {VBOARD_MAN_PAGE, ORBELIN_MAN_PAGE}) {
		const std::string page = read(path);
		// These are roff source lines, not printed words. The newline after a heading or name
		// makes it stand alone on its line.
		for (const char *needed : {".SH EXIT STATUS\n", ".SH ENVIRONMENT\n", ".SH SEE ALSO\n", ".B VBOARD_DIR\n",
		                           ".B XDG_RUNTIME_DIR\n", ".BR LANG \", \" LC_ALL"})
			EXPECT_NE(page.find(needed), std::string::npos) << path << " lacks " << needed;
	}
}

INSTANTIATE_TEST_SUITE_P(Vboard, CommandLineTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CommandCase> &info) { return std::string(info.param.name); });

} // namespace
