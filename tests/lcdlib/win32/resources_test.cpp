// Quasel.dll's resources as Windows reads them: the version block through
// the version API, string 101 through the string-table loader.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Quasel.dll beside this test program.
std::wstring LibraryPath()
{
	wchar_t path[MAX_PATH];
	const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
	// Built from the returned length, so the text does not depend on a terminator in the buffer.
	std::wstring dir(path, length);
	// The +1 keeps the backslash. With no backslash, npos + 1 wraps to 0 and the bare name
	// Quasel.dll is left.
	return dir.substr(0, dir.find_last_of(L'\\') + 1) + L"Quasel.dll";
}

// Reads the whole version block anew for each test. A fatal failure in SetUp skips the test body,
// so no query runs on an empty block. VerQueryValueW hands out pointers into block_, which must
// therefore not be resized while they are in use.
class VersionBlockTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		DWORD ignored = 0;
		const DWORD size = GetFileVersionInfoSizeW(LibraryPath().c_str(), &ignored);
		ASSERT_GT(size, 0u) << "no version block, error " << GetLastError();
		block_.resize(size);
		ASSERT_TRUE(GetFileVersionInfoW(LibraryPath().c_str(), 0, size, block_.data()));
	}

	// The string value `name` of the block 041104B0, or "<missing>".
	std::wstring Value(const std::wstring &name)
	{
		// The key joins language and code page in hex: 0411 and 04B0, which is 1200, the same pair
		// the Translation test expects.
		const std::wstring key = L"\\StringFileInfo\\041104B0\\" + name;
		void *value = nullptr;
		UINT length = 0;
		// The marker makes an absent string show up as a plain mismatch in the caller's
		// comparison.
		if (!VerQueryValueW(block_.data(), key.c_str(), &value, &length) || value == nullptr)
			return L"<missing>";
		return std::wstring(static_cast<const wchar_t *>(value));
	}

	std::string block_;
};

TEST_F(VersionBlockTest, FixedPartGivesVersion1_0_0_1ForAFileOfTypeDll)
{
	void *value = nullptr;
	UINT length = 0;
	ASSERT_TRUE(VerQueryValueW(block_.data(), L"\\", &value, &length));
	ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
	const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
	EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
	// MAKELONG takes the low word first: (0, 1) is 1.0 and (1, 0) below is 0.1, together 1.0.0.1.
	EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
	EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(1, 0));
	EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
	EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(1, 0));
	EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
}

TEST_F(VersionBlockTest, TranslationIsJapaneseInUnicode)
{
	void *value = nullptr;
	UINT length = 0;
	ASSERT_TRUE(VerQueryValueW(block_.data(), L"\\VarFileInfo\\Translation", &value, &length));
	// Four bytes are exactly one language and code page pair, so a second translation would fail
	// here.
	ASSERT_EQ(length, 4u);
	const auto *pair = static_cast<const WORD *>(value);
	EXPECT_EQ(pair[0], 0x0411);
	EXPECT_EQ(pair[1], 1200);
}

TEST_F(VersionBlockTest, EveryStringOfTheJapaneseBlock)
{
	const struct {
		const wchar_t *name;
		const wchar_t *value;
	} fields[] = {
	    {L"FileVersion", L"1, 0, 0, 1"}, {L"ProductVersion", L"1, 0, 0, 1"},   {L"FileDescription", L"Quasel DLL"},
	    {L"InternalName", L"Quasel"},    {L"OriginalFilename", L"Quasel.DLL"}, {L"ProductName", L"Quasel LCD command library"},
	};
	for (const auto &field : fields)
		EXPECT_EQ(Value(field.name), field.value) << std::string(field.name, field.name + wcslen(field.name));
}

TEST(QuaselStrings, String101IsTheSocketsMessageInUnicodeAndInCodePage932)
{
	ASSERT_EQ(GetACP(), 932u) << "the tests run with LANG=ja_JP.UTF-8";
	// Mapped as data only: resources can be read, but the library's DllMain does not run.
	HMODULE library = LoadLibraryExW(LibraryPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
	ASSERT_NE(library, nullptr);

	wchar_t wide[128] = {};
	EXPECT_GT(LoadStringW(library, 101, wide, 128), 0);
	EXPECT_STREQ(wide,
	             L"Windows \uFF7F\uFF79\uFF6F\uFF84\u306E\u521D\u671F\u5316\u306B\u5931\u6557\u3057\u307E\u3057\u305F\u3002");

	// What the message box gets: half-width katakana are one byte each in 932.
	char ansi[128] = {};
	// LoadStringA converts to the ANSI code page, hence the check for 932 above. For example,
	// U+FF7F becomes the single byte BF, while U+306E becomes the two bytes 82 CC.
	EXPECT_GT(LoadStringA(library, 101, ansi, sizeof ansi), 0);
	EXPECT_STREQ(
	    ansi,
	    "Windows \xBF\xB9\xAF\xC4\x82\xCC\x8F\x89\x8A\xFA\x89\xBB\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42");
	FreeLibrary(library);
}

} // namespace
