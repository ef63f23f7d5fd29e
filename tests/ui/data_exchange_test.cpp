// DDX_Text / DDV_MaxChars with the 20-byte limit, typing and pasting into
// the byte-limited edit box.
#include <gtest/gtest.h>

#include "afxtest.h"
#include "ui_test.h"
#include "sample_dialog.h"

using afxtest::Driver;

namespace {

class DataExchangeTest : public UiTest {};

// One row for the saving transfer. The rows come in pairs at 20 and 21 bytes for each kind of
// character, with the empty text as the lower end.
struct TransferCase {
	// GoogleTest finds this friend by argument-dependent lookup and prints the row's name in a
	// failure, where it would otherwise dump the bytes of the struct.
	friend void PrintTo(const TransferCase &c, std::ostream *os) { *os << c.name; }
	const char *name;
	const char *text; // set into the edit box, bypassing its limit
	bool accepted;
	// Length in code page 932, not in characters: ten full-width kana of two bytes each give 20,
	// and one more "A" gives 21. Compared only for accepted rows; in the others it just documents
	// the input.
	int bytes;
};

class TransferTest : public DataExchangeTest, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(TransferTest, SaveAcceptsUpToTwentyBytes)
{
	const TransferCase &c = GetParam();
	CSampleDlg dlg;
	// A value no row uses, so that an accepted transfer has to overwrite it. The Empty row depends
	// on this: its member must go from "old" to "".
	dlg.m_strText = "old";
	BOOL ok = FALSE;
	int focus = 0;
	std::string selected;
	afxtest::RunModal(dlg, [&](Driver &d) {
		// With the limit lifted, the box can hold an overlong text when the dialog validates, so
		// the refusal has to come from DDV_MaxChars and not from the edit box.
		d.Dialog().GetDlgItem(IDC_SAMPLE_TEXT)->SendMessage(EM_LIMITTEXT, 0); // no limit
		d.Dialog().GetDlgItem(IDC_SAMPLE_TEXT)->SetWindowText(CString::FromUtf8(c.text));
		// Runs CSampleDlg::DoDataExchange in the saving direction. Focus and selection are read
		// right after it, while the dialog is still up, because a failed check is expected to
		// leave its traces there.
		ok = d.Dialog().UpdateData(TRUE);
		focus = d.FocusId();
		selected = d.SelectedText(IDC_SAMPLE_TEXT);
	});
	EXPECT_EQ(ok, c.accepted ? TRUE : FALSE);
	if (c.accepted) {
		// Characters are compared through UTF-8, the size through GetLength. HalfWidth20 is 60
		// bytes in UTF-8 but 20 in the member, so the two checks don't replace each other.
		EXPECT_EQ(dlg.m_strText.ToUtf8(), c.text);
		EXPECT_EQ(dlg.m_strText.GetLength(), c.bytes);
		EXPECT_TRUE(session.MessageBoxes().empty());
		return;
	}
	// An ASSERT, because the next lines index element 0 and must not run on an empty list.
	ASSERT_EQ(session.MessageBoxes().size(), 1u);
	EXPECT_EQ(session.MessageBoxes()[0].text, "20 文字以内で入力してください。");
	EXPECT_EQ(session.MessageBoxes()[0].icon, MB_ICONEXCLAMATION);
	// The dialog opens with the focus on IDOK, so finding it on the edit box means that the failed
	// validation moved it there, with the whole text selected for correction.
	EXPECT_EQ(focus, IDC_SAMPLE_TEXT);
	EXPECT_EQ(selected, c.text);
}

INSTANTIATE_TEST_SUITE_P(Bytes, TransferTest,
                         ::testing::Values(TransferCase{"Ascii20", "ABCDEFGHIJKLMNOPQRST", true, 20},
                                           TransferCase{"Ascii21", "ABCDEFGHIJKLMNOPQRSTU", false, 21},
                                           TransferCase{"HalfWidth20", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ", true, 20},
                                           TransferCase{"HalfWidth21", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅ", false, 21},
                                           TransferCase{"FullWidth10", "あいうえおかきくけこ", true, 20},
                                           TransferCase{"FullWidth10Plus1", "あいうえおかきくけこA", false, 21},
                                           TransferCase{"Empty", "", true, 0}),
                         [](const ::testing::TestParamInfo<TransferCase> &info) { return std::string(info.param.name); });

// The loading transfer happens in the base OnInitDialog, so the member has to be set before
// RunModal and the box read while the dialog is up.
TEST_F(DataExchangeTest, LoadPutsTheMemberIntoTheEditBox)
{
	CSampleDlg dlg;
	dlg.m_strText = CString::FromUtf8("ﾃｽﾄ");
	std::string text;
	afxtest::RunModal(dlg, [&](Driver &d) { text = d.Text(IDC_SAMPLE_TEXT); });
	EXPECT_EQ(text, "ﾃｽﾄ");
}

struct InputCase {
	friend void PrintTo(const InputCase &c, std::ostream *os) { *os << c.name; }
	const char *name;
	const char *before; // typed first
	const char *input;
	bool paste;
	const char *result; // as the program reads it back (code page 932)
};

class LimitTest : public DataExchangeTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(LimitTest, TypingAndPastingStayWithinTwentyBytes)
{
	const InputCase &c = GetParam();
	CSampleDlg dlg;
	std::string text;
	afxtest::RunModal(dlg, [&](Driver &d) {
		// Moves the focus from IDOK, where it starts, to the edit box; the typed keys would
		// otherwise go to the button.
		d.Key(VK_TAB);
		d.Type(c.before);
		if (c.paste)
			d.Paste(c.input);
		else
			d.Type(c.input);
		text = d.Text(IDC_SAMPLE_TEXT);
	});
	EXPECT_EQ(text, c.result);
}

// Nineteen bytes leave room for one: a two-byte あ is dropped whole, while ｱ fits and the ｲ after
// it does not. PasteNeverHalfADoubleByte starts at 17, so あ makes 19 and い is left out instead of
// being split. Code page 932 has no €, which counts as the single byte of its "?", so one of the
// two fits.
INSTANTIATE_TEST_SUITE_P(
    Input, LimitTest,
    ::testing::Values(InputCase{"TypeTwentyOne", "", "ABCDEFGHIJKLMNOPQRSTU", false, "ABCDEFGHIJKLMNOPQRST"},
                      InputCase{"TypeFullWidthEleven", "", "あいうえおかきくけこさ", false, "あいうえおかきくけこ"},
                      InputCase{"TypeFullWidthAtNineteen", "ABCDEFGHIJKLMNOPQRS", "あ", false, "ABCDEFGHIJKLMNOPQRS"},
                      InputCase{"TypeHalfWidthAtNineteen", "ABCDEFGHIJKLMNOPQRS", "ｱｲ", false, "ABCDEFGHIJKLMNOPQRSｱ"},
                      InputCase{"PasteCutToWhatFits", "ABCDEFGHIJKLMNOP", "123456", true, "ABCDEFGHIJKLMNOP1234"},
                      InputCase{"PasteNeverHalfADoubleByte", "ABCDEFGHIJKLMNOPQ", "あい", true, "ABCDEFGHIJKLMNOPQあ"},
                      InputCase{"PasteFullWidth", "", "あいうえおかきくけこさ", true, "あいうえおかきくけこ"},
                      InputCase{"UnmappableCountsOne", "ABCDEFGHIJKLMNOPQRS", "€€", true, "ABCDEFGHIJKLMNOPQRS?"},
                      // A single-line edit takes pasted text up to its first line break.
                      InputCase{"PasteLf", "", "AB\nCD", true, "AB"}, InputCase{"PasteCrLf", "", "AB\r\nCD\r\n", true, "AB"},
                      InputCase{"PasteCr", "X", "AB\rCD", true, "XAB"},
                      InputCase{"PasteStartingWithABreak", "X", "\nCD", true, "X"},
                      InputCase{"PasteLongFirstLineStillCut", "", "ABCDEFGHIJKLMNOPQRSTUVW\nXY", true, "ABCDEFGHIJKLMNOPQRST"},
                      InputCase{"PasteFirstLineOfFullWidth", "ABCDEFGHIJKLMNOPQ", "あい\nう", true, "ABCDEFGHIJKLMNOPQあ"}),
    [](const ::testing::TestParamInfo<InputCase> &info) { return std::string(info.param.name); });

TEST_F(DataExchangeTest, PasteIntoTheMiddleKeepsTheTail)
{
	CSampleDlg dlg;
	std::string text;
	afxtest::RunModal(dlg, [&](Driver &d) {
		d.Key(VK_TAB);
		d.Type("ABCDEFGHIJKLMNOPQR");
		// Eighteen letters are in the box; five steps left put the caret between M and N. Two
		// bytes are free, so "xy" goes in there, "z" is lost, and NOPQR must not be pushed out at
		// the end.
		for (int i = 0; i < 5; ++i)
			d.Key(VK_LEFT);
		d.Paste("xyz");
		text = d.Text(IDC_SAMPLE_TEXT);
	});
	EXPECT_EQ(text, "ABCDEFGHIJKLMxyNOPQR");
}

TEST_F(DataExchangeTest, TextTheProgramSetsKeepsItsLineBreaks)
{
	CSampleDlg dlg;
	std::string text;
	afxtest::RunModal(dlg, [&](Driver &d) {
		// Cutting at the first line break belongs to pasting. Text set from code goes in
		// unchanged, so both lines must come back.
		d.Dialog().GetDlgItem(IDC_SAMPLE_TEXT)->SetWindowText("AB\r\nCD");
		text = d.Text(IDC_SAMPLE_TEXT);
	});
	EXPECT_EQ(text, "AB\r\nCD");
}

TEST_F(DataExchangeTest, UnmappableCharacterReachesTheMemberAsQuestionMark)
{
	CSampleDlg dlg;
	afxtest::RunModal(dlg, [](Driver &d) {
		d.Key(VK_TAB);
		d.Type("a€");
		// Enter closes the dialog through OnOK, whose saving transfer fills the member; that is
		// why the member is checked only after RunModal.
		d.Key(VK_RETURN);
	});
	EXPECT_STREQ(dlg.m_strText, "a?");
}

TEST_F(DataExchangeTest, FailedValidationKeepsTheDialogOpen)
{
	CSampleDlg dlg;
	// Starts as the opposite of what is expected, so the test can't pass on a value that was never
	// written.
	bool stillOpen = false;
	afxtest::RunModal(
	    dlg,
	    [](Driver &d) {
		    d.Dialog().GetDlgItem(IDC_SAMPLE_TEXT)->SendMessage(EM_LIMITTEXT, 0);
		    d.Dialog().GetDlgItem(IDC_SAMPLE_TEXT)->SetWindowText("ABCDEFGHIJKLMNOPQRSTUV");
		    // Enter in the edit box leads to OnOK. The 22 bytes fail the 20-byte check in the
		    // saving transfer there, and the dialog may end only after a transfer that succeeds.
		    d.Key(VK_RETURN);
	    },
	    &stillOpen);
	EXPECT_TRUE(stillOpen);
	EXPECT_EQ(session.MessageBoxes().size(), 1u);
}

} // namespace
