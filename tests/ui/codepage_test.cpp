// Text crosses between code page 932 bytes and Unicode only in the library.
#include <gtest/gtest.h>

#include "afx.h"
#include "sample_resources.h"

namespace {

struct Conversion {
	const char *utf8;
	const char *cp932;
};

class CodePageTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(CodePageTest, Utf8ToCodePageAndBack)
{
	const CString s = CString::FromUtf8(GetParam().utf8);
	// Wrapped in std::string so that the bytes are compared, not the pointers.
	EXPECT_EQ(std::string(static_cast<LPCTSTR>(s)), GetParam().cp932);
	EXPECT_EQ(s.ToUtf8(), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Table, CodePageTest,
                         ::testing::Values(Conversion{"HELLO ~\\", "HELLO ~\\"},
                                           Conversion{"ﾃｽﾄ", "\xC3\xBD\xC4"},      // half-width katakana: 1 byte each
                                           Conversion{"表示", "\x95\x5C\x8E\xA6"}, // second byte 0x5C stays as it is
                                           Conversion{"ＡＢ", "\x82\x60\x82\x61"}, Conversion{"", ""}));

// Lengths are in code page bytes, not characters or UTF-8 bytes: three half-width katakana give 3
// and two kanji give 4, though each of these characters takes three bytes in UTF-8.
TEST(CodePage, LengthCountsBytes)
{
	EXPECT_EQ(CString::FromUtf8("ﾃｽﾄ").GetLength(), 3);
	EXPECT_EQ(CString::FromUtf8("表示").GetLength(), 4);
	EXPECT_TRUE(CString().IsEmpty());
}

TEST(CodePage, LoadStringConvertsTheTableEntry)
{
	CString s;
	ASSERT_TRUE(s.LoadString(IDS_SAMPLE_KANA));
	EXPECT_STREQ(s, "\xCA\xDE\xB0\xBC\xDE\xAE\xDD");
	// The string still holds the entry loaded above, so the check after this one shows that a
	// failed load empties it instead of keeping the old text.
	EXPECT_FALSE(s.LoadString(9002));
	EXPECT_TRUE(s.IsEmpty());
}

} // namespace
