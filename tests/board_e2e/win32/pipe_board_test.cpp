// What only the Windows build's board has, against a real vboard.exe over
// its named pipe: what the pipes let in, and the options the Windows build
// lacks. The rest of the board's end-to-end tests are shared
// (tests/board_e2e).
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "link/transport.h"
#include "link/win32/kernel_handle.h"
#include "link/win32/named_pipe.h"
#include "link/win32/user_identity.h"
#include "link/win32/utf8.h"

namespace {

// The board's own fixture, under the name of the pipe's tests.
class PipeBoardTest : public BoardTest {};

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
	EXPECT_NE(board_->Address().find("vboard-" + board_os::CurrentUserName() + "-"), std::string::npos);
	board_os::Connection pipe = board_os::ConnectLocal(board_->Address());
	ASSERT_TRUE(pipe.Valid());
	ExpectOnlyThisUser(pipe);
	board_os::Connection admission = OpenAdmissionPipe(board_->Address());
	ASSERT_TRUE(admission.Valid());
	ExpectOnlyThisUser(admission);
	EXPECT_NE(ServerOf(admission), 0u);
	EXPECT_EQ(ServerOf(admission), ServerOf(pipe));
}

// VBOARD_DIR as this process's and its children's environment while the
// object lives; the set of the test's own again afterwards.
class BoardDirSetting {
public:
	BoardDirSetting(const std::string &value, std::string restore) : restore_(std::move(restore)) { Set(value); }
	~BoardDirSetting() { Set(restore_); }
	BoardDirSetting(const BoardDirSetting &) = delete;
	BoardDirSetting &operator=(const BoardDirSetting &) = delete;

private:
	static void Set(const std::string &value) { ::_wputenv((L"VBOARD_DIR=" + board_os::Widen(value)).c_str()); }
	std::string restore_;
};

// Relative paths (the drive-relative "C:x" among them), "." and "..", and
// ':' but a drive's, name no set of boards: refused by the board and by
// show, each saying why.
TEST_F(PipeBoardTest, RelativeBoardDirsAreRefused)
{
	for (const char *value : {".", "..", "foo/bar", "a\\b", "..\\x", "a:b", "C:x", "C:", "ab:c", "/x:y"}) {
		const BoardDirSetting setting(value, set_.Name());
		const std::string said = std::string("VBOARD_DIR=") + value + " is";
		for (const std::vector<std::string> &args :
		     {std::vector<std::string>{"--board", "7"}, std::vector<std::string>{"show", "--board", "7"}}) {
			std::vector<std::string> argv{VBoardExe()};
			argv.insert(argv.end(), args.begin(), args.end());
			int code = -1;
			const std::string out = board_testing::RunAndCapture(argv, &code, true);
			EXPECT_EQ(code, 1) << value << " " << args[0] << ": " << out;
			EXPECT_NE(out.find(said), std::string::npos) << value << " " << args[0] << ": " << out;
		}
	}
}

// Names and paths from the root that differ, if only in case or in a
// character a pipe name once had in common with another, name boards of
// their own: each plugs in beside the others and its pipe is its own.
TEST_F(PipeBoardTest, DifferentBoardDirNamesNeverShareAPipe)
{
	const std::string base = set_.Name();
	struct Started {
		std::unique_ptr<board_testing::BoardProcess> board;
		std::string address;
	};
	std::vector<Started> boards;
	const std::vector<std::string> values = {base + "-a_b",           base + "-A_B",           base + "-a_B",
	                                         base + "-a%5Fb",         base + "-a%5fb",         base + "-\xc3\xa9",
	                                         base + "-\xc3\x89",      "C:\\" + base + "\\a_b", "C:/" + base + "/a_b",
	                                         "/tmp/" + base + "/a_b", "\\" + base + "\\a_b"};
	for (const std::string &value : values) {
		const BoardDirSetting setting(value, base);
		Started started{std::make_unique<board_testing::BoardProcess>(VBoardExe(), value, 0), {}};
		ASSERT_TRUE(started.board->Ready()) << value;
		started.address = started.board->Address();
		boards.push_back(std::move(started));
	}
	for (std::size_t i = 0; i < boards.size(); ++i) {
		board_os::Connection pipe = board_os::ConnectLocal(boards[i].address);
		ASSERT_TRUE(pipe.Valid()) << boards[i].address;
		EXPECT_EQ(ServerOf(pipe), static_cast<ULONG>(boards[i].board->Pid())) << boards[i].address;
		for (std::size_t j = 0; j < i; ++j)
			EXPECT_NE(boards[i].address, boards[j].address);
	}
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
	const UnavailableOption cases[] = {{{"--window"}, "--window"},
	                                   {{"show", "--png", "x.png"}, "--png"},
	                                   {{"--serial", "x"}, "--serial"},
	                                   {{"--framing", "vdr-lcd"}, "--framing"}};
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
