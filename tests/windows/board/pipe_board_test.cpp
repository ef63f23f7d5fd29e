// Quasel and the stand-in Brantor.dll against a real vboard.exe over its
// named pipe: the display driven end to end, the board killed or hung, held,
// absent or claimed twice, a host that leaves without closing, a peer that
// sends garbage, and what the pipe lets in.
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "board_connect.h"
#include "brantor.h"
#include "link/win32/kernel_handle.h"
#include "link/win32/named_pipe.h"
#include "link/win32/user_identity.h"
#include "link/win32/utf8.h"
#include "board_process.h"
#include "pipe_board_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kTwentySpaces(20, ' ');

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

TEST_F(PipeBoardTest, ClockLineAndTextLineReachTheDisplay)
{
	Connect();
	// 0x5C shows as the yen sign and 0xB1 as half-width katakana A under ROM A00.
	ASSERT_EQ(ATF_LCDWriteReg(handle_, LCD_HOME), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDPuts(handle_, "12/31 23:59:58 \x5C\xB1  !"), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDWriteReg(handle_, LCD_LINE2), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDPuts(handle_, "ABC"), BRT_SUCCESS);

	uint8_t status = 0xEE;
	ASSERT_EQ(ATF_LCDReadReg(handle_, &status), BRT_SUCCESS);
	EXPECT_EQ(status, 0x43); // BF = 0, AC just past "ABC" on line 2

	// `vboard show` prints UTF-8 with plain line ends, as on Linux.
	const auto lines = board_->Lines();
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0], "12/31 23:59:58 \u00a5\uff71  !");
	EXPECT_EQ(lines[1], "ABC" + std::string(17, ' '));
	const std::string json = board_->Show(true);
	EXPECT_NE(json.find("\"held\":true"), std::string::npos) << json;
	EXPECT_NE(json.find("\"module\":{\"state\":\"running\",\"name\":\"Quasel\""), std::string::npos) << json;
}

TEST_F(PipeBoardTest, KilledBoardFailsWithinTheTimeoutThenAtOnce)
{
	Connect();
	board_->Kill();
	auto start = Clock::now();
	EXPECT_EQ(ATF_LCDWriteData(handle_, 'A'), BRT_ERROR_NO_DEVICE);
	EXPECT_LT(SecondsSince(start), 1.5);
	start = Clock::now();
	EXPECT_EQ(ATF_LCDWriteData(handle_, 'B'), BRT_ERROR_DEAD);
	uint8_t status = 0;
	EXPECT_EQ(ATF_LCDReadReg(handle_, &status), BRT_ERROR_DEAD);
	EXPECT_LT(SecondsSince(start), 0.5);
	EXPECT_EQ(BRT_Close(handle_), BRT_ERROR_DEAD);
	handle_ = 0;
	EXPECT_EQ(BRT_Open(0), 0u); // unplugged: no pipe is left behind
}

TEST_F(PipeBoardTest, HungBoardTimesOutOnceThenFailsAtOnce)
{
	Connect();
	board_->Suspend();
	auto start = Clock::now();
	EXPECT_EQ(ATF_LCDWriteData(handle_, 'A'), BRT_ERROR_TIMEOUT);
	const double waited = SecondsSince(start);
	EXPECT_GE(waited, 0.9);
	EXPECT_LT(waited, 2.5);
	start = Clock::now();
	EXPECT_EQ(ATF_LCDWriteData(handle_, 'B'), BRT_ERROR_DEAD);
	EXPECT_LT(SecondsSince(start), 0.5);

	// Once it runs again, the dead handle's claim is gone and the board
	// can be opened afresh.
	board_->Resume();
	EXPECT_EQ(BRT_Close(handle_), BRT_ERROR_DEAD);
	handle_ = 0;
	for (int attempt = 0; attempt < 100 && handle_ == 0; ++attempt) {
		handle_ = BRT_Open(0);
		if (handle_ == 0)
			::Sleep(10);
	}
	EXPECT_NE(handle_, 0u);
}

TEST_F(PipeBoardTest, BoardIsHeldByOneHostAtATimeAndAbsentBoardsGiveNone)
{
	handle_ = BRT_Open(0);
	ASSERT_NE(handle_, 0u);
	EXPECT_EQ(BRT_Open(0), 0u); // held
	EXPECT_EQ(BRT_Open(1), 0u); // no board 1 plugged in
	ASSERT_EQ(BRT_Close(handle_), BRT_SUCCESS);
	EXPECT_EQ(BRT_Close(handle_), BRT_ERROR_NOT_FOUND);
	handle_ = BRT_Open(0);
	EXPECT_NE(handle_, 0u);
}

TEST_F(PipeBoardTest, DisplayKeptAfterHostExitsWithoutClosing)
{
	int code = -1;
	board_testing::RunAndCapture({board_testing::BesideThisProgram("pipe_host.exe"), "left behind"}, &code);
	ASSERT_EQ(code, 0);
	EXPECT_EQ(board_->Lines()[0], "left behind         ");

	// The board is free again, and a new host's close keeps the display too.
	handle_ = BRT_Open(0);
	ASSERT_NE(handle_, 0u);
	ASSERT_EQ(BRT_Close(handle_), BRT_SUCCESS);
	handle_ = 0;
	EXPECT_EQ(board_->Lines()[0], "left behind         ");
}

TEST_F(PipeBoardTest, SecondBoardOfTheSameNumberIsRefusedAndTheFirstGoesOn)
{
	int code = -1;
	const std::string out = board_testing::RunAndCapture({VBoardExe(), "--board", "0"}, &code, true);
	EXPECT_EQ(code, 1);
	EXPECT_NE(out.find("another board is already running there"), std::string::npos) << out;
	Connect();
	ASSERT_EQ(ATF_LCDPuts(handle_, "still mine"), BRT_SUCCESS);
	EXPECT_EQ(board_->Lines()[0], "still mine          ");

	// Another number is another board, kept apart.
	auto seven = StartBoard(7, {"--geometry", "16x2"});
	ASSERT_TRUE(seven->Ready());
	const BRT_HANDLE other = BRT_Open(7);
	ASSERT_NE(other, 0u);
	ASSERT_EQ(ATF_LCDAttach(other), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDInit(other), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDWriteReg(other, LCD_DISPLAY_ON), BRT_SUCCESS);
	ASSERT_EQ(ATF_LCDPuts(other, "seven"), BRT_SUCCESS);
	EXPECT_EQ(seven->Lines()[0], "seven" + std::string(11, ' '));
	EXPECT_EQ(board_->Lines()[0], "still mine          ");
	EXPECT_EQ(BRT_Close(other), BRT_SUCCESS);
}

TEST_F(PipeBoardTest, MalformedRequestDropsOnlyThatConnection)
{
	Connect();
	board_os::Connection raw = board_os::ConnectLocal(board_->PipeName());
	ASSERT_TRUE(raw.Valid());
	const uint8_t garbage[] = {5, 0, 0, 0, 0xFF, 1, 2, 3, 4};
	const auto deadline = Clock::now() + std::chrono::seconds(2);
	ASSERT_EQ(board_os::SendAll(raw, garbage, sizeof garbage, deadline), board_os::IoStatus::Ok);
	char byte = 0;
	EXPECT_EQ(board_os::ReceiveExact(raw, &byte, 1, deadline), board_os::IoStatus::Closed); // the board hung up

	EXPECT_EQ(ATF_LCDPuts(handle_, "still here"), BRT_SUCCESS);
	EXPECT_EQ(board_->Lines()[0], "still here          ");
}

// Peers that misbehave on the pipe get the same treatment as on a socket:
// a crowd of idle connections does not lock a new host out, and a peer that
// pipelines requests and never reads its replies does not hold up the holder.
TEST_F(PipeBoardTest, IdleCrowdDoesNotLockOutANewHost)
{
	std::vector<board_os::Connection> crowd;
	for (int i = 0; i < 40; ++i) {
		crowd.push_back(board_os::ConnectLocal(board_->PipeName()));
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
		board_os::Connection glance = board_os::ConnectLocal(board_->PipeName());
		ASSERT_TRUE(glance.Valid()) << i;
	}
	Connect();
	EXPECT_EQ(ATF_LCDPuts(handle_, "still here"), BRT_SUCCESS);
	EXPECT_EQ(board_->Lines()[0], "still here          ");
}

TEST_F(PipeBoardTest, PeerThatNeverReadsDoesNotHoldUpTheHolder)
{
	Connect();
	board_os::Connection greedy = board_os::ConnectLocal(board_->PipeName());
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
void ExpectOnlyThisUser(const board_os::Connection &pipe)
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
board_os::Connection OpenAdmissionPipe(const std::string &pipeName)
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
	return board_os::Connection(
	    ::CreateFileW(admission.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
}

ULONG ServerOf(const board_os::Connection &pipe)
{
	ULONG pid = 0;
	return ::GetNamedPipeServerProcessId(pipe.Get(), &pid) ? pid : 0;
}

// Both of the board's pipes, its name and the admission pipe its owner
// record names, let in only this user; the name has the user's; the
// admission pipe is served by the board itself.
TEST_F(PipeBoardTest, PipesLetInOnlyThisUser)
{
	EXPECT_NE(board_->PipeName().find("vboard-" + board_os::CurrentUserName() + "-"), std::string::npos);
	board_os::Connection pipe = board_os::ConnectLocal(board_->PipeName());
	ASSERT_TRUE(pipe.Valid());
	ExpectOnlyThisUser(pipe);
	board_os::Connection admission = OpenAdmissionPipe(board_->PipeName());
	ASSERT_TRUE(admission.Valid());
	ExpectOnlyThisUser(admission);
	EXPECT_NE(ServerOf(admission), 0u);
	EXPECT_EQ(ServerOf(admission), ServerOf(pipe));
}

struct UnavailableOption {
	std::vector<std::string> args;
	const char *option;
};

// Brantor.dll's exports, which a program that looks them up calls, say what
// the header's inline forms say.
TEST(StandInExports, ErrorHelpersAgreeWithTheHeader)
{
	using Helper = const char *(BRT_CALL *)(int32_t);
	const HMODULE library = ::LoadLibraryA("Brantor.dll");
	ASSERT_NE(library, nullptr);
	const auto name = reinterpret_cast<Helper>(reinterpret_cast<void *>(::GetProcAddress(library, "BRT_ErrorName")));
	const auto sentence = reinterpret_cast<Helper>(reinterpret_cast<void *>(::GetProcAddress(library, "BRT_StrError")));
	ASSERT_TRUE(name && sentence);
	for (int32_t code = -100; code <= 1; ++code) {
		EXPECT_STREQ(name(code), BRT_ErrorName(code)) << code;
		EXPECT_STREQ(sentence(code), BRT_StrError(code)) << code;
	}
	::FreeLibrary(library);
}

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
