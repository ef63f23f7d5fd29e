// Orbelin holding its board while strangers of the board's socket misbehave,
// on Unix: clients that break the protocol, another user's process and a
// crowd of idle connections. The board drops the strangers and goes on
// serving Orbelin's clock; Orbelin started among the crowd gets its board.
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "orbelin_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace scenarios;

// `client` SOCKET HEX (raw_client, perhaps run as another user): "dropped",
// "reply HEX", "open" or "refused: …".
std::string RawClient(const std::string &socket, const std::string &hex, std::vector<std::string> client = {RAW_CLIENT})
{
	client.insert(client.end(), {socket, hex});
	std::string out = board_testing::RunAndCapture(client);
	while (!out.empty() && out.back() == '\n')
		out.pop_back();
	return out;
}

// A well-formed request frame without data.
std::string Request(int op, int a)
{
	char hex[65];
	std::snprintf(hex, sizeof hex, "18000000%02x020000%08x00000000000000000000000000000000", op, a);
	return hex;
}

class OrbelinOwnerTest : public OrbelinTest {
protected:
	void StartTicking()
	{
		StartOrbelin();
		ASSERT_TRUE(WaitForState(*board_, ShowsClock())) << board_->Show();
	}

	std::string Socket() const { return board_->Address(); }

	// Orbelin's clock goes on ticking on the board it still holds.
	void ExpectOwnerServed(const std::string &after)
	{
		const std::string line = Line(State(), 0);
		EXPECT_TRUE(WaitForState(*board_, [&](const nlohmann::json &s) { return Line(s, 0) != line && !Free(s); }))
		    << "the clock stopped or the owner lost the board after " << after << ": " << board_->Show(true);
	}
};

struct Stranger {
	const char *name;
	std::string hex;
	bool dropped; // otherwise answered, with no board of its own
};

const Stranger kStrangers[] = {
    {"unknown_op", "1000000063010000000000000000000000000000", true},
    {"wrong_version", "1000000008090000000000000000000000000000", true},
    {"oversized_frame", "ffffff7f0000000000000000", true},
    {"short_payload", "0300000008010000", true},
    {"open_taken_board", Request(1, 0), false},
};

// Clients that break the protocol are dropped, one at a time, and one that
// asks for the held board is refused it, while the owner goes on being
// served; half a frame and then nothing holds up no one.
TEST_F(OrbelinOwnerTest, StrangersAreDroppedAndTheOwnerIsServed)
{
	StartTicking();
	for (const Stranger &stranger : kStrangers) {
		SCOPED_TRACE(stranger.name);
		const std::string result = RawClient(Socket(), stranger.hex);
		if (stranger.dropped)
			EXPECT_EQ(result, "dropped");
		else
			EXPECT_TRUE(result.rfind("reply ", 0) == 0 && result != "reply 0400000000000000")
			    << "a second client got the owner's board: " << result;
		ExpectOwnerServed(stranger.name);
	}
	const Program half({RAW_CLIENT, Socket(), "10000000080100"}, "/");
	ExpectOwnerServed("half a frame");
	EXPECT_TRUE(session_->Running());
}

// Another user's process: the socket's private directory keeps it out;
// with the directory opened up, the board refuses it by its peer's user id
// and says so. The owner goes on being served, its own viewer too.
TEST_F(OrbelinOwnerTest, AnotherUserIsKeptOutAndRefused)
{
	if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
		GTEST_SKIP() << "needs root and setpriv";
	StartTicking();
	const board_testing::TempDir work;
	const std::string raw = work.Path() + "/raw_client";
	fs::copy_file(RAW_CLIENT, raw);
	ASSERT_EQ(::chmod(work.Path().c_str(), 0755), 0);
	ASSERT_EQ(::chmod(raw.c_str(), 0755), 0);
	const std::vector<std::string> nobody{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", raw};
	const std::string snapshot = Request(8, 0);

	const std::string kept = RawClient(Socket(), snapshot, nobody);
	EXPECT_EQ(kept.rfind("refused:", 0), 0u) << "another user reached the socket: " << kept;
	const std::string dir = fs::path(Socket()).parent_path().string();
	ASSERT_EQ(::chmod(dir.c_str(), 0711), 0);
	ASSERT_EQ(::chmod(Socket().c_str(), 0777), 0);
	const std::string refused = RawClient(Socket(), snapshot, nobody);
	ASSERT_EQ(::chmod(dir.c_str(), 0700), 0);
	EXPECT_EQ(refused, "dropped") << "the board answered another user";
	ExpectOwnerServed("another user's connection");
	EXPECT_EQ(RawClient(Socket(), snapshot).rfind("reply ", 0), 0u) << "the owner's own viewer is refused";
}

// More idle and half-sent connections than the board has room for, kept
// up: Orbelin started meanwhile gets the board and shows its clock with no
// message, and viewers are answered.
TEST_F(OrbelinOwnerTest, OrbelinAmongAnIdleCrowdGetsItsBoard)
{
	Program crowd({HOSTILE_PEER_EXE, "crowd", Socket(), "30", "40"}, "/");
	StartTicking();
	ExpectNoMessageBox();
	EXPECT_FALSE(board_->Show().empty()) << "no answer to a viewer among the crowd";
	EXPECT_TRUE(crowd.Running()) << "the crowd was gone before Orbelin started: " << crowd.Output();
}

} // namespace
