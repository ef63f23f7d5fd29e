// The owner record of a board's pipe name against what other programs of
// the user do with it: it may only be read; rewritten anyway (as its
// owner, this user always can) to name a program that is not a board, it
// sends no host there; one that a program made before the board started,
// or one left by a board that is gone while another program still holds
// it, is replaced when a board starts, with a line saying so, and the
// board answers.
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board_fixture.h"
#include "link/socket_dir.h"
#include "link/transport.h"
#include "link/win32/kernel_handle.h"
#include "link/win32/named_pipe.h"
#include "link/win32/owner_record.h"
#include "link/win32/utf8.h"
#include "pipe_storm.h"
#include "win32/start_process.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

ULONG ServerOf(const board_os::Connection &pipe)
{
	ULONG pid = 0;
	return ::GetNamedPipeServerProcessId(pipe.Get(), &pid) ? pid : 0;
}

// Writes `owner` into the record of `pipeName`, as a program of the same
// user can: its owner may always give itself the right to.
bool Rewrite(const std::wstring &pipeName, const board_os::OwnerRecord &owner)
{
	const std::wstring name = board_os::OwnerRecordName(pipeName);
	const board_os::KernelHandle rights(::OpenFileMappingW(WRITE_DAC, FALSE, name.c_str()));
	if (!rights.Valid())
		return false;
	EXPLICIT_ACCESS_W everyone{};
	::BuildExplicitAccessWithNameW(&everyone, const_cast<wchar_t *>(L"CURRENT_USER"), SECTION_ALL_ACCESS, SET_ACCESS,
	                               NO_INHERITANCE);
	PACL dacl = nullptr;
	if (::SetEntriesInAclW(1, &everyone, nullptr, &dacl) != ERROR_SUCCESS)
		return false;
	const DWORD set =
	    ::SetSecurityInfo(rights.Get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, dacl, nullptr);
	::LocalFree(dacl);
	const board_os::KernelHandle record(::OpenFileMappingW(FILE_MAP_WRITE, FALSE, name.c_str()));
	void *view = set == ERROR_SUCCESS && record.Valid() ? ::MapViewOfFile(record.Get(), FILE_MAP_WRITE, 0, 0, 0) : nullptr;
	if (!view)
		return false;
	*static_cast<board_os::OwnerRecord *>(view) = owner;
	::UnmapViewOfFile(view);
	return true;
}

// A record made before any board, as a program of the user could make one:
// writable, naming `pid`.
board_os::KernelHandle Squat(const std::wstring &pipeName, uint32_t pid)
{
	board_os::KernelHandle record(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
	                                                   sizeof(board_os::OwnerRecord),
	                                                   board_os::OwnerRecordName(pipeName).c_str()));
	void *view = record.Valid() ? ::MapViewOfFile(record.Get(), FILE_MAP_WRITE, 0, 0, 0) : nullptr;
	if (!view)
		return {};
	board_os::OwnerRecord owner;
	owner.processId = pid;
	*static_cast<board_os::OwnerRecord *>(view) = owner;
	::UnmapViewOfFile(view);
	return record;
}

// A vboard.exe for board 0 whose standard output and error are kept, ended
// when the object goes.
class LoggedBoard {
public:
	LoggedBoard(const std::string &address) : address_(address)
	{
		SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
		HANDLE readEnd = nullptr, writeEnd = nullptr;
		if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
			return;
		reader_ = board_os::KernelHandle(readEnd);
		board_os::KernelHandle writer(writeEnd);
		::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
		PROCESS_INFORMATION info{};
		if (!board_testing::StartProcess({VBoardExe(), "--board", "0"}, writeEnd, true, info))
			return;
		process_ = board_os::KernelHandle(info.hProcess);
		board_os::KernelHandle thread(info.hThread);
		writer.Reset();
		readerThread_ = std::thread([this] {
			char buffer[4096];
			DWORD n = 0;
			while (::ReadFile(reader_.Get(), buffer, sizeof buffer, &n, nullptr) && n > 0) {
				const std::lock_guard<std::mutex> lock(mutex_);
				output_.append(buffer, n);
			}
		});
	}

	~LoggedBoard()
	{
		if (process_.Valid()) {
			::TerminateProcess(process_.Get(), 9);
			::WaitForSingleObject(process_.Get(), INFINITE);
		}
		if (readerThread_.joinable())
			readerThread_.join();
	}

	// Waits until a host reaches it; false when it ended first.
	bool Reached() const
	{
		const auto giveUp = Clock::now() + 20s;
		while (Clock::now() < giveUp) {
			if (board_os::ConnectLocal(address_).Valid())
				return true;
			if (!process_.Valid() || ::WaitForSingleObject(process_.Get(), 10) == WAIT_OBJECT_0)
				return false;
		}
		return false;
	}

	uint32_t Pid() const { return process_.Valid() ? ::GetProcessId(process_.Get()) : 0; }

	std::string Output() const
	{
		const std::lock_guard<std::mutex> lock(mutex_);
		return output_;
	}

private:
	std::string address_;
	board_os::KernelHandle reader_;
	board_os::KernelHandle process_;
	std::thread readerThread_;
	mutable std::mutex mutex_;
	std::string output_;
};

void ExpectTheBoardAnswers(const char *after)
{
	const BRT_HANDLE handle = BRT_Open(0);
	ASSERT_NE(handle, 0u) << after;
	EXPECT_EQ(BRT_Initialize(handle), BRT_SUCCESS) << after;
	EXPECT_EQ(BRT_Close(handle), BRT_SUCCESS) << after;
}

class OwnerRecordTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(board_testing::EnterDirectory(board_testing::BesideThisProgram(VBOARD_RELATIVE_DIR)));
		::_wputenv((L"VBOARD_DIR=" + board_os::Widen(set_.Name())).c_str());
		address_ = board_os::BoardSocketPath(board_os::ResolveSocketDir(false).path, 0);
		name_ = board_os::Widen(address_);
	}

	board_testing::BoardSet set_;
	std::string address_;
	std::wstring name_;
};

TEST_F(OwnerRecordTest, OtherProgramsMayOnlyReadIt)
{
	board_testing::BoardProcess board(VBoardExe(), set_.Name(), 0);
	ASSERT_TRUE(board.Ready());
	const std::wstring record = board_os::OwnerRecordName(name_);
	EXPECT_EQ(::OpenFileMappingW(FILE_MAP_WRITE, FALSE, record.c_str()), nullptr);
	EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
	EXPECT_EQ(board_os::ReadOwnerRecord(name_).processId, static_cast<uint32_t>(board.Pid()));
}

// Rewritten to name this test program, which serves instances under the
// name: running, of this user, but not a board. No host connects to it;
// written back, hosts have the board again.
TEST_F(OwnerRecordTest, ARewrittenRecordSendsNoHostToAnotherProgram)
{
	board_testing::BoardProcess board(VBoardExe(), set_.Name(), 0);
	ASSERT_TRUE(board.Ready());
	const board_os::OwnerRecord real = board_os::ReadOwnerRecord(name_);
	const board_testing::StormThreads impostor(board_testing::Impostor, 1, address_);
	board_os::OwnerRecord fake = real;
	fake.processId = ::GetCurrentProcessId();
	ASSERT_TRUE(Rewrite(name_, fake));
	EXPECT_FALSE(board_os::ConnectLocal(address_, Clock::now() + 300ms).Valid());
	EXPECT_EQ(BRT_Open(0), 0u);
	ASSERT_TRUE(Rewrite(name_, real));
	board_os::Connection pipe = board_os::ConnectLocal(address_);
	ASSERT_TRUE(pipe.Valid());
	EXPECT_EQ(ServerOf(pipe), static_cast<ULONG>(board.Pid()));
	ExpectTheBoardAnswers("the record written back");
}

struct Squatter {
	const char *name;
	uint32_t pid; // the process the record names
	const char *why;
};

// A record made before the board starts, and a program serving instances
// under the name: the board replaces the record, serves beside them, and
// hosts reach it.
TEST_F(OwnerRecordTest, ARecordMadeBeforeTheBoardIsReplaced)
{
	const Squatter squatters[] = {
	    {"naming this test program", ::GetCurrentProcessId(), "is not a vboard.exe of this user"},
	    {"naming no process", 0, "it named no process"},
	};
	for (const Squatter &squatter : squatters) {
		SCOPED_TRACE(squatter.name);
		const board_os::KernelHandle record = Squat(name_, squatter.pid);
		ASSERT_TRUE(record.Valid());
		const board_testing::StormThreads impostor(board_testing::Impostor, 1, address_);
		const LoggedBoard board(address_);
		ASSERT_TRUE(board.Reached()) << board.Output();
		EXPECT_EQ(board_os::ReadOwnerRecord(name_).processId, board.Pid());
		ExpectTheBoardAnswers(squatter.name);
		const std::string output = board.Output();
		EXPECT_NE(output.find("replaced the owner record"), std::string::npos) << output;
		EXPECT_NE(output.find(squatter.why), std::string::npos) << output;
		EXPECT_EQ(output.find("already running"), std::string::npos) << output;
	}
}

// The record of a board that is gone, held open by another program (which
// keeps it in existence): the next board replaces it; a further one, while
// that board runs, refuses to start.
TEST_F(OwnerRecordTest, ARecordLeftByAGoneBoardIsReplacedAtStart)
{
	auto first = std::make_unique<board_testing::BoardProcess>(VBoardExe(), set_.Name(), 0);
	ASSERT_TRUE(first->Ready());
	const uint32_t gone = static_cast<uint32_t>(first->Pid());
	const board_os::KernelHandle reader(::OpenFileMappingW(FILE_MAP_READ, FALSE, board_os::OwnerRecordName(name_).c_str()));
	ASSERT_TRUE(reader.Valid());
	first.reset();
	const LoggedBoard board(address_);
	ASSERT_TRUE(board.Reached()) << board.Output();
	ExpectTheBoardAnswers("the record of a gone board held open");
	const std::string output = board.Output();
	EXPECT_NE(output.find("replaced the owner record"), std::string::npos) << output;
	EXPECT_NE(output.find("its process " + std::to_string(gone) + " is gone"), std::string::npos) << output;
	int code = -1;
	const std::string second = board_testing::RunAndCapture({VBoardExe(), "--board", "0"}, &code, true);
	EXPECT_EQ(code, 1) << second;
	EXPECT_NE(second.find("another board is already running there"), std::string::npos) << second;
	ExpectTheBoardAnswers("a second board refused");
}

} // namespace
