// What only the Windows build has: the edit box's byte limit as the
// platform's edit control keeps it, the version block as the platform
// reads it, the font Wine draws the caption buttons with, and a board set
// by name found from another folder.
#include <windows.h>

#include <vector>

#include "orbelin_fixture.h"
#include "wide.h"

namespace {

using namespace scenarios;

std::vector<int> Bytes(const nlohmann::json &state, int index)
{
	const auto &ddram = state["controller"]["ddram"];
	return std::vector<int>(ddram.begin() + index * 40, ddram.begin() + index * 40 + 20);
}

using OrbelinWindowsTest = OrbelinTest;

// The edit box takes 20 bytes and no more: a 21st is refused, also when it
// would be half of a full-width character.
TEST_F(OrbelinWindowsTest, EditBoxTakesTwentyBytes)
{
	StartOrbelin();
	session_->Press(window_, {"Tab"});
	session_->Type(window_, "ﾃｽﾄxxxxxxxxxxxxxxxxxy");
	session_->Press(window_, {"Tab", "space"});
	std::vector<int> kana20{0xC3, 0xBD, 0xC4};
	kana20.resize(20, 'x');
	EXPECT_TRUE(WaitForState(*board_, [&](const nlohmann::json &s) { return Bytes(s, 1) == kana20; })) << board_->Show(true);

	// Back into the edit box (the dialog manager selects its text), then
	// ten full-width characters and an eleventh.
	session_->Press(window_, {"shift+Tab"});
	session_->Type(window_, "ああああああああああい");
	session_->Press(window_, {"Tab", "space"});
	std::vector<int> wide20;
	for (int i = 0; i < 10; ++i)
		wide20.insert(wide20.end(), {0x82, 0xA0});
	EXPECT_TRUE(WaitForState(*board_, [&](const nlohmann::json &s) { return Bytes(s, 1) == wide20; })) << board_->Show(true);
}

// The value of `field` in the version block's string table 041104B0.
std::string VersionField(const std::vector<BYTE> &block, const wchar_t *field)
{
	wchar_t *value = nullptr;
	UINT length = 0;
	const std::wstring path = std::wstring(L"\\StringFileInfo\\041104B0\\") + field;
	if (!::VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void **>(&value), &length) || !value)
		return "(missing)";
	return Narrow(std::wstring(value, length ? length - 1 : 0));
}

// The version block as the platform reads it.
TEST(OrbelinVersionBlock, HasTheProgramsFields)
{
	const std::wstring file = Widen(OrbelinExe());
	DWORD ignored = 0;
	const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
	ASSERT_GT(size, 0u) << "no version block";
	std::vector<BYTE> block(size);
	ASSERT_TRUE(::GetFileVersionInfoW(file.c_str(), 0, size, block.data()));
	VS_FIXEDFILEINFO *fixed = nullptr;
	UINT length = 0;
	ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) && fixed);
	EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
	EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(1, 0));
	struct Translation {
		WORD language, codePage;
	} *translation = nullptr;
	ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translation), &length));
	EXPECT_EQ(translation->language, 0x0411);
	EXPECT_EQ(translation->codePage, 0x04B0);
	const std::pair<const wchar_t *, const char *> kFields[] = {
	    {L"FileVersion", "1, 0, 0, 1"},
	    {L"ProductVersion", "1, 0, 0, 1"},
	    {L"FileDescription", "Orbelin MFC ｱﾌﾟﾘｹｰｼｮﾝ"},
	    {L"InternalName", "Orbelin"},
	    {L"OriginalFilename", "Orbelin.EXE"},
	    {L"ProductName", "Orbelin ｱﾌﾟﾘｹｰｼｮﾝ"},
	    {L"CompanyName", ""},
	    {L"LegalTrademarks", ""},
	};
	for (const auto &[field, value] : kFields)
		EXPECT_EQ(VersionField(block, field), value) << Narrow(field);
	const std::string notice = VersionField(block, L"LegalCopyright");
	EXPECT_FALSE(notice.empty() || notice == "(missing)") << "no legal notice";
}

int CALLBACK CountFace(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM count)
{
	++*reinterpret_cast<int *>(count);
	return TRUE;
}

// The prefix has Marlett, the font Wine draws the caption buttons with
// (without it they show letters, "r" for the close button).
TEST(OrbelinCaptionFont, MarlettIsInstalled)
{
	LOGFONTW wanted{};
	wanted.lfCharSet = DEFAULT_CHARSET;
	::lstrcpynW(wanted.lfFaceName, L"Marlett", LF_FACESIZE);
	HDC screen = ::GetDC(nullptr);
	int found = 0;
	::EnumFontFamiliesExW(screen, &wanted, CountFace, reinterpret_cast<LPARAM>(&found), 0);
	::ReleaseDC(nullptr, screen);
	EXPECT_GT(found, 0) << "no Marlett";
}

class OrbelinBoardByNameTest : public OrbelinTest {
	bool WithBoard() const override { return false; }
};

// VBOARD_DIR with a name: the board plugged in from one folder is the one
// Orbelin.exe, started from another, finds.
TEST_F(OrbelinBoardByNameTest, BoardPluggedInFromOneFolderIsFoundFromAnother)
{
	const board_testing::TempDir work;
	const std::string name = "h3-" + std::to_string(::GetCurrentProcessId());
	ASSERT_TRUE(board_testing::EnterDirectory(work.MakeDir("a")));
	const board_testing::BoardProcess board(VBoardExe(), name, 0);
	ASSERT_TRUE(board_testing::EnterDirectory(OrbelinDir()));
	ASSERT_TRUE(board.Ready());
	ASSERT_TRUE(session_->Start(OrbelinExe(), "C:\\", {{"VBOARD_DIR=" + name}}));
	EXPECT_TRUE(WaitForState(board, ShowsClock())) << board.Show() << session_->Output();
}

} // namespace
