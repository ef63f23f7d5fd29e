// The clock line on each tick and the text line on "表示".
#include <regex>

#include "dialog_fixture.h"

namespace {

using brantor_double::Op;

// A test starts the dialog, calls Mark(), acts, and then checks Since(), which holds just the
// board calls recorded after the mark. Calls made while the dialog comes up therefore do not
// count, provided Mark() comes after everything that is only preparation.
class LinesTest : public DialogTest {
protected:
	std::size_t mark = 0;
	void Mark() { mark = calls().size(); }
	std::vector<brantor_double::Call> Since() const { return CallsSince(mark); }
};

void ExpectClockWrite(const std::vector<brantor_double::Call> &written)
{
	// Exactly two calls, so a tick that wrote twice fails too. The assertion leaves only this
	// helper, but it does so before the indexes below could run past the end.
	ASSERT_EQ(written.size(), 2u);
	EXPECT_TRUE(IsUserCommand(written[0], 4, 0x02)) << written[0];
	EXPECT_TRUE(IsUserCommand(written[1], 7, 20)) << written[1];
	EXPECT_EQ(written[1].length, 20u);
	// regex_match must cover the whole text: 5 characters of date, a space, 8 of time and 6
	// trailing spaces make the 20.
	EXPECT_TRUE(std::regex_match(Bytes(written[1]), std::regex(R"(\d\d/\d\d \d\d:\d\d:\d\d {6})")))
	    << '"' << Bytes(written[1]) << '"';
}

TEST_F(LinesTest, EachTickWritesHomeThenTheTwentyCharacterClock)
{
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &d) {
		Mark();
		ASSERT_TRUE(d.FireTimer(IDT_CLOCK));
		ExpectClockWrite(Since());
	});
}

TEST_F(LinesTest, TheRealTimerTicksAboutOnceASecond)
{
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &d) {
		Mark();
		// The wait ends as soon as one tick's two calls are in.
		EXPECT_TRUE(d.RunEventsUntil([&] { return Since().size() >= 2; }, 2500));
		ExpectClockWrite(Since());
	});
}

TEST_F(LinesTest, ATimerMessageWithAnotherIdCountsAsATick)
{
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &) {
		Mark();
		// SendMessage returns after the window has handled the message, so the writes can be
		// checked without running events.
		dlg.SendMessage(WM_TIMER, 42);
		ExpectClockWrite(Since());
	});
}

TEST_F(LinesTest, NoBoardMeansNoTickWritesAndNoDisplayTransfer)
{
	recorder().SetOpenHandle(0);
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &d) {
		Mark();
		// The tick is sent by hand, so the test does not depend on a timer running without a
		// board.
		dlg.SendMessage(WM_TIMER, IDT_CLOCK);
		d.Key(VK_TAB);
		d.Type("NEW");
		d.Click(IDC_DISPLAY);
		d.ProcessEvents();
		EXPECT_TRUE(Since().empty());
		EXPECT_TRUE(dlg.m_strText.IsEmpty()) << "the edit box is not even transferred";
	});
}

struct DisplayCase {
	const char *name;
	const char *typed;   // UTF-8 as the user types it
	std::string sent;    // code-page bytes that must reach the board
	bool pasted = false; // pasted through the clipboard rather than typed
};

// GoogleTest finds this by its signature and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const DisplayCase &c, std::ostream *os) { *os << c.name; }

class DisplayTest : public LinesTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayTest, SetsLine2ThenSendsTheTextBytes)
{
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &d) {
		d.Key(VK_TAB);
		if (GetParam().pasted)
			d.Paste(GetParam().typed);
		else
			d.Type(GetParam().typed);
		// Marked after the typing, so only what the click causes is counted.
		Mark();
		d.Click(IDC_DISPLAY);
		d.ProcessEvents();
		const auto written = Since();
		EXPECT_TRUE(session.MessageBoxes().empty());
		ASSERT_EQ(written.size(), 2u);
		EXPECT_TRUE(IsUserCommand(written[0], 4, 0xC0)) << written[0];
		EXPECT_EQ(written[1].code, 7u);
		// The length is counted in code-page bytes, not characters: "日本語" with 14 letters is 6 +
		// 14 = 20. Empty text still makes both calls, with length 0 and a data pointer that is not
		// null.
		EXPECT_EQ(written[1].param1, GetParam().sent.size());
		EXPECT_EQ(written[1].length, GetParam().sent.size());
		EXPECT_FALSE(written[1].dataNull);
		EXPECT_EQ(Bytes(written[1]), GetParam().sent);
	});
}

// In FullWidthTakesTwoBytes the 15 letters would make 21 bytes, so the box refuses the final "O".
INSTANTIATE_TEST_SUITE_P(Orbelin, DisplayTest,
                         ::testing::Values(DisplayCase{"Ascii", "HELLO WORLD", "HELLO WORLD"}, DisplayCase{"Empty", "", ""},
                                           DisplayCase{"HalfWidthKatakana", "ﾃｽﾄ HELLO", "\xC3\xBD\xC4 HELLO"},
                                           DisplayCase{"TwentyBytesExactly", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
                                           DisplayCase{"TwentyFirstByteRefused", "ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRST"},
                                           DisplayCase{"FullWidthTakesTwoBytes", "日本語ABCDEFGHIJKLMNO",
                                                       "\x93\xFA\x96\x7B\x8C\xEA"
                                                       "ABCDEFGHIJKLMN"},
                                           DisplayCase{"PastedLinesGiveTheFirstOnly", "AB\nCD", "AB", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LinesTest, ShorterTextIsSentAsItIsWithoutPadding)
{
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &d) {
		d.Key(VK_TAB);
		d.Type("HELLO WORLD");
		d.Click(IDC_DISPLAY);
		dlg.GetDlgItem(IDC_TEXT)->SetFocus();
		// Selects the old text so that "ABC" replaces it; otherwise it would be added to "HELLO
		// WORLD".
		d.Key('A', afxtest::kCtrl);
		d.Type("ABC");
		Mark();
		d.Click(IDC_DISPLAY);
		d.ProcessEvents();
		const auto written = Since();
		ASSERT_EQ(written.size(), 2u);
		EXPECT_EQ(Bytes(written[1]), "ABC");
	});
}

TEST_F(LinesTest, TooLongTextFailsTheTransferWithTheLimitMessage)
{
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &d) {
		// Only a program, never the user, can get past the edit box's limit.
		auto *edit = static_cast<CEdit *>(dlg.GetDlgItem(IDC_TEXT));
		// Zero means the largest limit the control allows, not an empty box, so the 21 characters
		// set next are one over the dialog's own limit.
		edit->LimitText(0);
		edit->SetWindowText("123456789012345678901");
		Mark();
		d.Click(IDC_DISPLAY);
		d.ProcessEvents();
		EXPECT_TRUE(Since().empty());
		ASSERT_EQ(session.MessageBoxes().size(), 1u);
		EXPECT_EQ(session.MessageBoxes()[0].text, "20 文字以内で入力してください。");
		EXPECT_EQ(session.MessageBoxes()[0].icon, MB_ICONEXCLAMATION);
		EXPECT_EQ(d.FocusId(), IDC_TEXT);
		// The rejected text stays, wholly selected, so the user's next key replaces it.
		EXPECT_EQ(d.SelectedText(IDC_TEXT), "123456789012345678901");
	});
}

} // namespace
