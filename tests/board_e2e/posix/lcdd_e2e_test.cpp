// The real LCDd (Debian's lcdproc) drives a real vboard through the serial
// adapter, in the foreground with a private configuration and port, while a
// client puts a fixed screen on it over LCDd's text protocol.
#include <gtest/gtest.h>

#include <QImage>

#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include "cell_dots.h"
#include "framing.h"
#include "lcd_render.h"
#include "serial_fixture.h"

extern char **environ;

namespace {

constexpr const char kLcdd[] = "/usr/sbin/LCDd";

// A port nobody listens on now, on 127.0.0.1.
int FreePort()
{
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
		const std::string out = line + "\n";
		if (::write(fd_, out.data(), out.size()) != static_cast<ssize_t>(out.size()))
			return {};
		for (;;) {
			const std::string answer = ReadLine();
			if (answer.rfind("listen ", 0) != 0 && answer.rfind("ignore ", 0) != 0)
				return answer;
		}
	}

private:
	std::string ReadLine()
	{
		std::string answer;
		char c = 0;
		while (::read(fd_, &c, 1) == 1 && c != '\n')
			answer += c;
		return answer;
	}

	int fd_ = -1;
};

class LcddTest : public SerialBoardTest {
protected:
	void TearDown() override
	{
		if (lcdd_ > 0) {
			::kill(lcdd_, SIGTERM);
			::waitpid(lcdd_, nullptr, 0);
		}
	}

	void StartLcdd(int port, const std::string &connectionType = "lcdserializer")
	{
		const std::string config = dir_.Path() + "/LCDd.conf";
		std::ofstream(config) << "[server]\nDriverPath=/usr/lib/" LCDD_MULTIARCH "/lcdproc/\nDriver=hd44780\n"
		                      << "Bind=127.0.0.1\nPort=" << port << "\nUser=" << ::getpwuid(::geteuid())->pw_name
		                      << "\nServerScreen=no\nHeartbeat=off\nBacklight=on\nReportToSyslog=no\nReportLevel=2\n"
		                      << "[hd44780]\nConnectionType=" << connectionType << "\nDevice=" << Link()
		                      << "\nSize=20x4\nKeypad=no\nBacklight=no\n";
		const char *argv[] = {kLcdd, "-f", "-c", config.c_str(), nullptr};
		const std::string log = dir_.Path() + "/LCDd.log";
		posix_spawn_file_actions_t output;
		posix_spawn_file_actions_init(&output);
		posix_spawn_file_actions_addopen(&output, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		posix_spawn_file_actions_adddup2(&output, STDOUT_FILENO, STDERR_FILENO);
		const int spawned = ::posix_spawn(&lcdd_, kLcdd, &output, nullptr, const_cast<char **>(argv), environ);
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

int LitDots(const lcdpicture::LcdView &view, int column, int row)
{
	int lit = 0;
	for (const uint8_t dots : lcdpicture::cellDots(view, {column, row}))
		lit += __builtin_popcount(dots & 0x1F);
	return lit;
}

TEST_F(LcddTest, DrawsAClientScreen)
{
	if (::access(kLcdd, X_OK) != 0)
		GTEST_SKIP() << kLcdd << " is not installed (Debian package lcdproc)";
	StartBoard();
	const int port = FreePort();
	ASSERT_NE(port, 0);
	StartLcdd(port);
	LcddClient client;
	ASSERT_TRUE(WaitFor([&] { return client.Connect(port); })) << LcddLog();
	EXPECT_EQ(client.Say("hello").rfind("connect LCDproc 0.5.9", 0), 0u);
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
	EXPECT_EQ(state["controller"]["ignored_while_busy"], 0);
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
	ASSERT_TRUE(WaitFor([&] {
		const lcdpicture::LcdView now = ViewOf(Json(), 20, 4);
		return LitDots(now, 16, 3) + LitDots(now, 17, 3) + LitDots(now, 18, 3) > 0;
	}));
	std::this_thread::sleep_for(std::chrono::milliseconds(500));
	state = Json();
	view = ViewOf(state, 20, 4);
	for (int row = 0; row < 4; ++row)
		EXPECT_GT(LitDots(view, 16, row) + LitDots(view, 17, row) + LitDots(view, 18, row), 0) << "big 8, row " << row << "\n"
		                                                                                       << state["lines"].dump();
	EXPECT_EQ(state["lines"][1].get<std::string>().rfind("Hello, LCDd", 0), 0u) << state["lines"].dump();
	EXPECT_EQ(state["controller"]["ignored_while_busy"], 0);

	const std::string png = dir_.Path() + "/lcdd.png";
	ASSERT_EQ(std::system((std::string(VBOARD_EXE) + " show --png " + png).c_str()), 0);
	const QImage picture(QString::fromStdString(png));
	ASSERT_FALSE(picture.isNull());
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
	const framing::Framing &framing = *framing::Find(GetParam());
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
	std::replace(name.begin(), name.end(), '-', '_');
	return name;
});

} // namespace
