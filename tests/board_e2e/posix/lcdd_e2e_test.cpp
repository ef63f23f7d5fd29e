// The real LCDd (Debian's lcdproc) drives a real vboard through the serial
// adapter, in the foreground with a private configuration and port, while a
// client puts a fixed screen on it over LCDd's text protocol.
#include <gtest/gtest.h>

#include <QImage>

#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include "cell_dots.h"
#include "framing.h"
#include "lcd_render.h"
#include "serial_fixture.h"

// The environment handed to posix_spawn, so LCDd runs with the same variables as the test.
extern char **environ;

namespace {

constexpr const char kLcdd[] = "/usr/sbin/LCDd";

// A port nobody listens on now, on 127.0.0.1.
int FreePort()
{
	// Binding to port 0, which the zeroed address holds, makes the kernel choose a free port, and
	// getsockname tells which. The socket is closed again so that LCDd can bind the port. A
	// failure gives 0, which the callers check for.
	const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t size = sizeof address;
	if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
	    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0)
		address.sin_port = 0;
	::close(fd);
	return ntohs(address.sin_port);
}

// LCDd's text protocol: one line out, its answer lines in.
class LcddClient {
public:
	// Made to be called again and again while LCDd starts. Each try drops the last socket and
	// takes a new one, since a socket whose connect failed should not be used again.
	bool Connect(int port)
	{
		if (fd_ >= 0)
			::close(fd_);
		fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_port = htons(static_cast<uint16_t>(port));
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		return ::connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
	}
	~LcddClient()
	{
		if (fd_ >= 0)
			::close(fd_);
	}
	// Sends `line` and returns LCDd's answer, past the news it sends
	// unasked (whether the client's screen is shown).
	std::string Say(const std::string &line)
	{
		// Gives an empty string when the write fails or LCDd closes the connection, which the
		// callers' comparisons then report.
		const std::string out = line + "\n";
		if (::write(fd_, out.data(), out.size()) != static_cast<ssize_t>(out.size()))
			return {};
		for (;;) {
			const std::string answer = ReadLine();
			// `rfind(x, 0) == 0` asks whether the answer starts with x. A line such as "listen s"
			// may arrive ahead of the real answer and is skipped; without this the next commands
			// would each be paired with the wrong reply.
			if (answer.rfind("listen ", 0) != 0 && answer.rfind("ignore ", 0) != 0)
				return answer;
		}
	}

private:
	std::string ReadLine()
	{
		// Reads one byte at a time so that nothing behind the newline is taken, and no buffer has
		// to be kept between calls. At the end of the stream it returns what it has, perhaps
		// nothing.
		std::string answer;
		char c = 0;
		while (::read(fd_, &c, 1) == 1 && c != '\n')
			answer += c;
		return answer;
	}

	int fd_ = -1;
};

// Adds an LCDd process to the serial board's fixture. A test starts the board first, then LCDd on
// the board's serial link, then talks to LCDd as a client.
class LcddTest : public SerialBoardTest {
protected:
	void TearDown() override
	{
		// The test for a positive number matters: kill with -1 would signal every process this
		// user may signal. Waiting afterwards leaves no zombie and no LCDd running into the next
		// test.
		if (lcdd_ > 0) {
			::kill(lcdd_, SIGTERM);
			::waitpid(lcdd_, nullptr, 0);
		}
	}

	// Writes a configuration for this run and starts LCDd on it. `connectionType` must name the
	// framing the board was started with. It returns before LCDd listens, so callers must wait for
	// the connection.
	void StartLcdd(int port, const std::string &connectionType = "lcdserializer")
	{
		const std::string config = dir_.Path() + "/LCDd.conf";
		// The stream is a temporary, closed at the end of the statement, so the file is complete
		// before LCDd reads it. LCDd's own server screen and heartbeat are off, which leaves the
		// client's screen alone on the display.
		std::ofstream(config) << "[server]\nDriverPath=/usr/lib/" LCDD_MULTIARCH "/lcdproc/\nDriver=hd44780\n"
		                      << "Bind=127.0.0.1\nPort=" << port << "\nUser=" << ::getpwuid(::geteuid())->pw_name
		                      << "\nServerScreen=no\nHeartbeat=off\nBacklight=on\nReportToSyslog=no\nReportLevel=2\n"
		                      << "[hd44780]\nConnectionType=" << connectionType << "\nDevice=" << Link()
		                      << "\nSize=20x4\nKeypad=no\nBacklight=no\n";
		// With -f LCDd stays in the foreground, so lcdd_ remains the number of the running server.
		// A daemon would leave only the number of a parent that has already ended.
		const char *argv[] = {kLcdd, "-f", "-c", config.c_str(), nullptr};
		const std::string log = dir_.Path() + "/LCDd.log";
		posix_spawn_file_actions_t output;
		posix_spawn_file_actions_init(&output);
		// The order counts: stdout is opened on the log first, then stderr is made a copy of it.
		posix_spawn_file_actions_addopen(&output, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		posix_spawn_file_actions_adddup2(&output, STDOUT_FILENO, STDERR_FILENO);
		const int spawned = ::posix_spawn(&lcdd_, kLcdd, &output, nullptr, const_cast<char **>(argv), environ);
		// Freed before the assertion, which returns from the function when it fails.
		posix_spawn_file_actions_destroy(&output);
		ASSERT_EQ(spawned, 0);
	}

	// What LCDd said, for a failure's message (it names a driver it could not load).
	std::string LcddLog() const
	{
		std::ifstream in(dir_.Path() + "/LCDd.log");
		return "LCDd's output:\n" + std::string(std::istreambuf_iterator<char>(in), {});
	}

	pid_t lcdd_ = -1;
};

// Counts the lit dots of one cell, column and row from 0. Each byte is one row of dots, of which
// the low five bits are the cell's width: 0x1F counts 5 and 0x11 counts 2.
int LitDots(const lcdpicture::LcdView &view, int column, int row)
{
	int lit = 0;
	for (const uint8_t dots : lcdpicture::cellDots(view, {column, row}))
		lit += __builtin_popcount(dots & 0x1F);
	return lit;
}

TEST_F(LcddTest, DrawsAClientScreen)
{
	// Checked before anything is started, so a machine without LCDd skips the test instead of
	// failing it.
	if (::access(kLcdd, X_OK) != 0)
		GTEST_SKIP() << kLcdd << " is not installed (Debian package lcdproc)";
	StartBoard();
	const int port = FreePort();
	ASSERT_NE(port, 0);
	StartLcdd(port);
	LcddClient client;
	// LCDd needs a while before it listens, so the connection is tried until it holds. If it never
	// does, the log says why.
	ASSERT_TRUE(WaitFor([&] { return client.Connect(port); })) << LcddLog();
	EXPECT_EQ(client.Say("hello").rfind("connect LCDproc 0.5.9", 0), 0u);
	// Braces keep a text with spaces together as one argument. LCDd counts columns and rows from
	// 1, so "1 2" puts the string in row 2, which is lines[1] in the board's state.
	for (const char *line : {"screen_add s", "screen_set s -priority foreground -heartbeat off -name s", "widget_add s t title",
	                         "widget_set s t {vboard}", "widget_add s str string", "widget_set s str 1 2 {Hello, LCDd}",
	                         "widget_add s bar hbar", "widget_set s bar 1 3 50"})
		EXPECT_EQ(client.Say(line), "success") << line;
	ASSERT_TRUE(WaitFor([&] { return Json()["lines"][1].get<std::string>().rfind("Hello, LCDd", 0) == 0; }));
	std::this_thread::sleep_for(std::chrono::milliseconds(500)); // a few of LCDd's frames more

	nlohmann::json state = Json();
	EXPECT_EQ(state["serial"]["open"], true);
	EXPECT_EQ(state["serial"]["bytes_refused"], 0);
	EXPECT_EQ(state["serial"]["queued"], 0);
	// Zero means that no command reached the controller while it was still busy, so LCDd's timing
	// suits the board.
	EXPECT_EQ(state["controller"]["ignored_while_busy"], 0);
	// LCDd decorates the title on both sides, so the word is looked for anywhere in the line and
	// not at its start.
	EXPECT_NE(state["lines"][0].get<std::string>().find(" vboard "), std::string::npos) << state["lines"][0];
	lcdpicture::LcdView view = ViewOf(state, 20, 4);
	// The bar: 50 of 100 pixels over 20 columns of 5 dots is 10 cells lit
	// across, then dark cells.
	for (int column = 0; column < 10; ++column)
		EXPECT_GE(LitDots(view, column, 2), 30) << "bar cell " << column;
	for (int column = 10; column < 20; ++column)
		EXPECT_EQ(LitDots(view, column, 2), 0) << "after the bar, cell " << column;

	// LCDd draws a big number only while no bar or title holds the custom
	// characters: the bar and title go, the number comes.
	for (const char *line : {"widget_del s bar", "widget_del s t", "widget_add s big num", "widget_set s big 17 8"})
		EXPECT_EQ(client.Say(line), "success") << line;
	// The number is placed at column 17, counted from 1, and is three cells wide: columns 16 to 18
	// here. Any lit dot in the bottom row shows that drawing has begun; the pause below lets it
	// finish.
	ASSERT_TRUE(WaitFor([&] {
		const lcdpicture::LcdView now = ViewOf(Json(), 20, 4);
		return LitDots(now, 16, 3) + LitDots(now, 17, 3) + LitDots(now, 18, 3) > 0;
	}));
	std::this_thread::sleep_for(std::chrono::milliseconds(500));
	state = Json();
	view = ViewOf(state, 20, 4);
	// A big digit is four rows high, so each row must show part of it. The text in row 1 ends at
	// column 10 and leaves these cells alone.
	for (int row = 0; row < 4; ++row)
		EXPECT_GT(LitDots(view, 16, row) + LitDots(view, 17, row) + LitDots(view, 18, row), 0) << "big 8, row " << row << "\n"
		                                                                                       << state["lines"].dump();
	EXPECT_EQ(state["lines"][1].get<std::string>().rfind("Hello, LCDd", 0), 0u) << state["lines"].dump();
	EXPECT_EQ(state["controller"]["ignored_while_busy"], 0);

	// The picture is compared with one drawn from `view`, taken a moment earlier. That works
	// because nothing on this screen moves.
	const std::string png = dir_.Path() + "/lcdd.png";
	ASSERT_EQ(std::system((std::string(VBOARD_EXE) + " show --png " + png).c_str()), 0);
	const QImage picture(QString::fromStdString(png));
	ASSERT_FALSE(picture.isNull());
	// QImage's comparison takes the pixel format into account, and a loaded PNG may come in
	// another one, so it is converted first.
	EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), lcdpicture::renderLcd(view));
}

// Every framing the board serves, with LCDd's own start-up for it (on a
// 4-bit adapter its function set 0x28 only, through the adapter's nibbles):
// a client's screen with a bar (CGRAM) comes out in its place, on the bus
// the framing wires, with no byte refused or ignored.
class LcddFramingTest : public LcddTest, public testing::WithParamInterface<std::string> {};

TEST_P(LcddFramingTest, DrawsAClientScreenThroughEachFraming)
{
	if (::access(kLcdd, X_OK) != 0)
		GTEST_SKIP() << kLcdd << " is not installed (Debian package lcdproc)";
	// The parameters come from ServedFramings, which lists names out of the same table, so the
	// lookup finds an entry.
	const framing::Framing &framing = *framing::Find(GetParam());
	// The one name serves both ends: the board's framing and LCDd's ConnectionType. That keeps the
	// two speaking the same protocol.
	StartBoard("20x4", GetParam());
	const int port = FreePort();
	ASSERT_NE(port, 0);
	StartLcdd(port, GetParam());
	LcddClient client;
	ASSERT_TRUE(WaitFor([&] { return client.Connect(port); }, std::chrono::seconds(30))) << LcddLog();
	EXPECT_EQ(client.Say("hello").rfind("connect LCDproc 0.5.9", 0), 0u);
	for (const char *line :
	     {"screen_add s", "screen_set s -priority foreground -heartbeat off -name s", "widget_add s str string",
	      "widget_set s str 1 2 {Hello, LCDd}", "widget_add s bar hbar", "widget_set s bar 1 3 50"})
		EXPECT_EQ(client.Say(line), "success") << line;
	// ezio's 40 ms after each instruction makes its frames slow.
	ASSERT_TRUE(WaitFor(
	    [&] {
		    // One snapshot per try, so the text, the bar and the empty queue are seen at the same
		    // moment. Column 9 is the last cell of the bar (50 pixels at 5 a cell is 10 cells, 0
		    // to 9), and 30 dots there are six full rows of five.
		    const nlohmann::json state = Json();
		    return state["lines"][1].get<std::string>().rfind("Hello, LCDd", 0) == 0 &&
		           LitDots(ViewOf(state, 20, 4), 9, 2) >= 30 && state["serial"]["queued"] == 0;
	    },
	    std::chrono::seconds(60)))
	    << Json().dump() << LcddLog();

	const nlohmann::json state = Json();
	EXPECT_EQ(state["serial"]["framing"], GetParam());
	EXPECT_EQ(state["serial"]["bytes_refused"], 0);
	EXPECT_EQ(state["controller"]["ignored_while_busy"], 0);
	// Tells whether LCDd's start-up set the bus width that the framing's wiring has: eight bits
	// for EightBit, four otherwise.
	EXPECT_EQ(state["controller"]["eight_bit"], framing.wiring == framing::Wiring::EightBit);
	EXPECT_EQ(state["controller"]["two_lines"], true);
	EXPECT_EQ(state["controller"]["display_on"], true);
	const lcdpicture::LcdView view = ViewOf(state, 20, 4);
	for (int column = 10; column < 20; ++column)
		EXPECT_EQ(LitDots(view, column, 2), 0) << "after the bar, cell " << column;
}

std::vector<std::string> ServedFramings()
{
	std::vector<std::string> names;
	for (const framing::Framing &framing : framing::All())
		if (framing.lcddFault.empty())
			names.emplace_back(framing.name);
	return names;
}

INSTANTIATE_TEST_SUITE_P(Framings, LcddFramingTest, testing::ValuesIn(ServedFramings()), [](const auto &info) {
	std::string name = info.param;
	// googletest allows no hyphen in a test's name, so "los-panel" appears as "los_panel".
	std::replace(name.begin(), name.end(), '-', '_');
	return name;
});

// The LCDd.conf excerpts of the README and of vboard's manual page, copied
// as they stand with only their marked placeholders (<...>) filled in,
// start LCDd on the board: its server screen comes up, nothing refused.
struct Excerpt {
	// Where the text came from, for failure messages.
	std::string from;
	std::string text;
};

// A file that cannot be read gives an empty string and so no excerpts, which the count in the test
// catches.
std::string ReadText(const char *path)
{
	std::ifstream in(path);
	return {std::istreambuf_iterator<char>(in), {}};
}

// Collects the README's ini blocks that have an [hd44780] section and the manual page's literal
// blocks that open with [server].
std::vector<Excerpt> LcddConfExcerpts()
{
	std::vector<Excerpt> found;
	const std::string readme = ReadText(README_FILE);
	for (std::size_t at = 0; (at = readme.find("```ini\n", at)) != std::string::npos;) {
		// Skips the opening fence: three backticks, "ini" and a newline are 7 characters.
		const std::size_t begin = at + 7;
		const std::size_t end = readme.find("```", begin);
		if (end == std::string::npos)
			break;
		if (readme.substr(begin, end - begin).find("[hd44780]") != std::string::npos)
			found.push_back({"README.md", readme.substr(begin, end - begin)});
		// Goes on behind the closing fence, so the next search starts outside this block.
		at = end + 3;
	}
	const std::string page = ReadText(VBOARD_MAN_PAGE);
	for (std::size_t at = 0; (at = page.find(".nf\n[server]\n", at)) != std::string::npos;) {
		// Skips only ".nf" and its newline, 4 characters, so the text keeps its [server] line.
		const std::size_t begin = at + 4;
		const std::size_t end = page.find(".fi\n", begin);
		std::string text = page.substr(begin, end - begin);
		// Undoes roff's "\-", which LCDd would not understand in a path. The hyphen put in cannot
		// match again, so the loop ends.
		for (std::size_t dash; (dash = text.find("\\-")) != std::string::npos;)
			text.replace(dash, 2, "-");
		found.push_back({"vboard.1", text});
		at = end;
	}
	return found;
}

// Fills each <...> from what it names; an unknown placeholder fails the test.
std::string FillPlaceholders(std::string text, const std::map<std::string, std::string> &values, const std::string &from)
{
	// Each round fills the first "<" left, searching from the start again, so a value must not
	// contain "<" itself. With the map below, "<the --serial PATH>" becomes the link's path.
	for (std::size_t open; (open = text.find('<')) != std::string::npos;) {
		const std::size_t close = text.find('>', open);
		const std::string name = text.substr(open + 1, close - open - 1);
		const auto value = values.find(name);
		if (value == values.end()) {
			// The failure is recorded here, and the empty text then stops the calling test at its
			// assertion.
			ADD_FAILURE() << from << ": a placeholder the test does not know: <" << name << ">";
			return {};
		}
		text.replace(open, close - open + 1, value->second);
	}
	return text;
}

bool PortTaken(int port)
{
	// Tries to bind the port on the loopback address and lets it go again; any failure to bind
	// counts as taken.
	const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_port = htons(static_cast<uint16_t>(port));
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	const bool taken = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0;
	::close(fd);
	return taken;
}

class LcddConfExcerptTest : public LcddTest {
protected:
	// Like StartLcdd, but on a configuration that already exists, because the excerpt must reach
	// LCDd as written.
	void StartLcddOn(const std::string &config)
	{
		const char *argv[] = {kLcdd, "-f", "-c", config.c_str(), nullptr};
		const std::string log = dir_.Path() + "/LCDd.log";
		posix_spawn_file_actions_t output;
		posix_spawn_file_actions_init(&output);
		posix_spawn_file_actions_addopen(&output, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		posix_spawn_file_actions_adddup2(&output, STDOUT_FILENO, STDERR_FILENO);
		ASSERT_EQ(::posix_spawn(&lcdd_, kLcdd, &output, nullptr, const_cast<char **>(argv), environ), 0);
		posix_spawn_file_actions_destroy(&output);
	}
	// Waits for the process to end before going on, so that its hold on the port and the serial
	// link is gone. The -1 tells TearDown that there is nothing left to stop.
	void StopLcdd()
	{
		::kill(lcdd_, SIGTERM);
		::waitpid(lcdd_, nullptr, 0);
		lcdd_ = -1;
	}
};

TEST_F(LcddConfExcerptTest, EveryExcerptStartsLcddAsItStands)
{
	if (::access(kLcdd, X_OK) != 0)
		GTEST_SKIP() << kLcdd << " is not installed (Debian package lcdproc)";
	const std::vector<Excerpt> excerpts = LcddConfExcerpts();
	// A changed fence or heading in a document would make its excerpt vanish from the list; the
	// exact count keeps that from passing unseen.
	ASSERT_EQ(excerpts.size(), 2u) << "one in README.md, one in vboard.1";
	// The keys must match the words between < and > in the documents exactly.
	const std::map<std::string, std::string> values = {{"your user name", ::getpwuid(::geteuid())->pw_name},
	                                                   {"the --serial PATH", Link()}};
	// One board serves both excerpts, which is why the end of each round has to bring it back to a
	// closed, blank state.
	StartBoard("20x4");
	for (const Excerpt &excerpt : excerpts) {
		SCOPED_TRACE(excerpt.from);
		std::string text = FillPlaceholders(excerpt.text, values, excerpt.from);
		ASSERT_FALSE(text.empty());
		// The excerpts name Debian's amd64 directory; another architecture has its own.
		const std::string amd64 = "/usr/lib/x86_64-linux-gnu/";
		if (const std::size_t at = text.find(amd64); at != std::string::npos)
			text.replace(at, amd64.size(), "/usr/lib/" LCDD_MULTIARCH "/");
		// The excerpts carry a fixed port, so FreePort is no help here. Asked in each round,
		// before that round's LCDd starts.
		if (PortTaken(13666))
			GTEST_SKIP() << "another program listens on LCDd's port 13666, which the excerpts use";
		const std::string config = dir_.Path() + "/excerpt.conf";
		std::ofstream(config) << text;
		StartLcddOn(config);
		bool exited = false;
		EXPECT_TRUE(WaitFor(
		    [&] {
			    // With WNOHANG, waitpid gives 0 while LCDd runs and its number once it has ended.
			    // An LCDd that rejects its configuration thus ends the wait at once instead of
			    // using up the 30 seconds.
			    if ((exited = ::waitpid(lcdd_, nullptr, WNOHANG) == lcdd_))
				    return true; // and the check below fails
			    const nlohmann::json state = Json();
			    return state["lines"][0].get<std::string>().find("LCDproc Server") != std::string::npos &&
			           state["serial"]["open"] == true;
		    },
		    std::chrono::seconds(30)))
		    << text << "\n"
		    << Json().dump() << "\n"
		    << LcddLog();
		// waitpid has already collected the process, so its number may soon belong to another one
		// and must not be signalled by TearDown.
		if (exited)
			lcdd_ = -1; // reaped: nothing to end
		ASSERT_FALSE(exited) << "LCDd ended on\n" << text << "\n" << LcddLog();
		EXPECT_EQ(Serial()["bytes_refused"], 0);
		StopLcdd();
		// The default of true means that a state without the field counts as still open, so the
		// wait goes on.
		ASSERT_TRUE(WaitFor([&] { return !Serial().value("open", true); }));
		// The next excerpt's LCDd draws its screen again from a blank display.
		const std::string clear = Link();
		// O_NOCTTY keeps the serial link from becoming the test's controlling terminal.
		const int fd = ::open(clear.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
		ASSERT_GE(fd, 0);
		// Noted before the write, so that taken + 2 stands for exactly the two bytes sent below.
		const uint64_t taken = Serial().value("bytes_taken", uint64_t{0});
		ASSERT_TRUE(WriteAll(fd, {0xFE, 0x01}));
		ASSERT_TRUE(WaitDrained(taken + 2));
		::close(fd);
		// The next round takes "open" as the sign that its LCDd has the link, so this descriptor
		// must be seen as closed first.
		ASSERT_TRUE(WaitFor([&] { return !Serial().value("open", true); }));
	}
}

} // namespace
