// What only the Windows build's board has, against a real vboard.exe over
// its named pipe: peers that crowd, glance at or flood the pipe, what the
// pipes let in, and the options the Windows build lacks. The rest of the
// board's end-to-end tests are shared (tests/board_e2e).
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "board_fixture.h"
#include "os/local_link.h"
#include "os/win32/user_identity.h"
#include "os/win32/utf8.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The board's own fixture, under the name of the pipe's tests.
class PipeBoardTest : public BoardTest {};

// Peers that misbehave on the pipe get the same treatment as on a socket:
// a crowd of idle connections does not lock a new host out, and a peer that
// pipelines requests and never reads its replies does not hold up the holder.
TEST_F(PipeBoardTest, IdleCrowdDoesNotLockOutANewHost)
{
	std::vector<board_os::PipeEnd> crowd;
	for (int i = 0; i < 40; ++i) {
		crowd.push_back(board_os::ConnectLocal(board_->Address()));
		ASSERT_TRUE(crowd.back().Valid()) << i;
	}
	Connect();
	EXPECT_EQ(ATF_LCDPuts(handle_, "let in"), BRT_SUCCESS);
	EXPECT_EQ(board_->Lines()[0], "let in              ");
}

TEST_F(PipeBoardTest, ClientsThatComeAndGoAtOnceDoNotStopTheBoard)
{
	// Each connects and closes again at once, as a program does that only
	// looks whether a board is there; some are gone before the board has
	// taken up the instance they came to.
	for (int i = 0; i < 500; ++i) {
		board_os::PipeEnd glance = board_os::ConnectLocal(board_->Address());
		ASSERT_TRUE(glance.Valid()) << i;
	}
	Connect();
	EXPECT_EQ(ATF_LCDPuts(handle_, "still here"), BRT_SUCCESS);
	EXPECT_EQ(board_->Lines()[0], "still here          ");
}

TEST_F(PipeBoardTest, PeerThatNeverReadsDoesNotHoldUpTheHolder)
{
	Connect();
	board_os::PipeEnd greedy = board_os::ConnectLocal(board_->Address());
	ASSERT_TRUE(greedy.Valid());
	// Two thousand JSON snapshot requests in one go, replies never read.
	const uint8_t request[28] = {24, 0, 0, 0, 8, 2, 0, 0, 1};
	std::vector<uint8_t> burst;
	for (int i = 0; i < 2000; ++i)
		burst.insert(burst.end(), request, request + sizeof request);
	ASSERT_EQ(board_os::SendAll(greedy, burst.data(), burst.size(), Clock::now() + std::chrono::seconds(2)),
	          board_os::IoStatus::Ok);

	double worst = 0;
	const auto until = Clock::now() + std::chrono::milliseconds(1500);
	while (Clock::now() < until) {
		const auto start = Clock::now();
		ASSERT_EQ(ATF_LCDWriteData(handle_, 'x'), BRT_SUCCESS);
		worst = std::max(worst, SecondsSince(start));
	}
	EXPECT_LT(worst, 0.5); // well under the transfer timeout
}

// A host's end of a board's pipe: not inherited by programs the host
// starts, and the pipe's DACL has one entry, for this user.
void ExpectOnlyThisUser(const board_os::PipeEnd &pipe)
{
	DWORD flags = 0;
	ASSERT_TRUE(::GetHandleInformation(pipe.Get(), &flags));
	EXPECT_EQ(flags & HANDLE_FLAG_INHERIT, 0u);
	PACL dacl = nullptr;
	PSECURITY_DESCRIPTOR descriptor = nullptr;
	ASSERT_EQ(
	    ::GetSecurityInfo(pipe.Get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr, &descriptor),
	    static_cast<DWORD>(ERROR_SUCCESS));
	ASSERT_NE(dacl, nullptr);
	EXPECT_EQ(dacl->AceCount, 1);
	void *ace = nullptr;
	ASSERT_TRUE(::GetAce(dacl, 0, &ace));
	auto *allowed = static_cast<ACCESS_ALLOWED_ACE *>(ace);
	EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
	wchar_t *sid = nullptr;
	ASSERT_TRUE(::ConvertSidToStringSidW(&allowed->SidStart, &sid));
	EXPECT_EQ(board_os::Narrow(sid), board_os::CurrentUserSid());
	::LocalFree(sid);
	::LocalFree(descriptor);
}

// The admission pipe named in the board's owner record, opened directly.
board_os::PipeEnd OpenAdmissionPipe(const std::string &pipeName)
{
	const std::wstring name = board_os::Widen(pipeName);
	const board_os::KernelHandle record(::OpenFileMappingW(FILE_MAP_READ, FALSE, board_os::OwnerRecordName(name).c_str()));
	if (!record.Valid())
		return {};
	const void *view = ::MapViewOfFile(record.Get(), FILE_MAP_READ, 0, 0, sizeof(board_os::OwnerRecord));
	if (!view)
		return {};
	const uint64_t key = static_cast<const board_os::OwnerRecord *>(view)->admissionKey;
	::UnmapViewOfFile(view);
	if (key == 0)
		return {};
	const std::wstring admission = board_os::AdmissionPipeName(name, key);
	return board_os::PipeEnd(board_os::KernelHandle(
	    ::CreateFileW(admission.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)));
}

ULONG ServerOf(const board_os::PipeEnd &pipe)
{
	ULONG pid = 0;
	return ::GetNamedPipeServerProcessId(pipe.Get(), &pid) ? pid : 0;
}

// Both of the board's pipes, its name and the admission pipe its owner
// record names, let in only this user; the name has the user's; the
// admission pipe is served by the board itself.
TEST_F(PipeBoardTest, PipesLetInOnlyThisUser)
{
	EXPECT_NE(board_->Address().find("vboard-" + board_os::CurrentUserName() + "-"), std::string::npos);
	board_os::PipeEnd pipe = board_os::ConnectLocal(board_->Address());
	ASSERT_TRUE(pipe.Valid());
	ExpectOnlyThisUser(pipe);
	board_os::PipeEnd admission = OpenAdmissionPipe(board_->Address());
	ASSERT_TRUE(admission.Valid());
	ExpectOnlyThisUser(admission);
	EXPECT_NE(ServerOf(admission), 0u);
	EXPECT_EQ(ServerOf(admission), ServerOf(pipe));
}

struct UnavailableOption {
	std::vector<std::string> args;
	const char *option;
};

TEST(VBoardWindowsOptions, PictureOptionsSayTheyAreNotAvailable)
{
	const UnavailableOption cases[] = {
	    {{"--window"}, "--window"}, {{"show", "--png", "x.png"}, "--png"}, {{"--serial", "x"}, "--serial"}};
	for (const UnavailableOption &c : cases) {
		std::vector<std::string> argv{VBoardExe()};
		argv.insert(argv.end(), c.args.begin(), c.args.end());
		int code = -1;
		const std::string out = board_testing::RunAndCapture(argv, &code, true);
		EXPECT_EQ(code, 2) << c.option;
		EXPECT_NE(out.find(std::string(c.option) + " is not available in the Windows build"), std::string::npos) << out;
	}
}

} // namespace
