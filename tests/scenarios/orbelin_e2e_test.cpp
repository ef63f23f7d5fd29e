// The real Orbelin on a real board as its users run it, on every platform:
// the clock and the text line, the message without a board and the About
// box.
#include <algorithm>

#include "orbelin_fixture.h"

namespace {

using namespace scenarios;

// The display RAM's bytes of line `index` (40 cells a line).
std::vector<int> Bytes(const nlohmann::json &state, int index)
{
	const auto &ddram = state["controller"]["ddram"];
	return std::vector<int>(ddram.begin() + index * 40, ddram.begin() + index * 40 + 20);
}

using OrbelinE2eTest = OrbelinTest;

// The clock starts at a fixed time and keeps ticking; text reaches line 2
// as the code page's bytes; Enter on 終了 ends the program and the display
// keeps both lines.
TEST_F(OrbelinE2eTest, ClockTicksTextReachesLineTwoAndTheDisplayKeepsBoth)
{
	const std::string text = "ﾃｽﾄ HELLO";
	session_->BindKeysFor(text);
	StartOrbelin(scenario_platform::FixedClock());
	ASSERT_TRUE(WaitForState(*board_, ShowsClock(scenario_platform::kFixedClockStart))) << board_->Show();
	const std::string first = Line(State(), 0);
	EXPECT_TRUE(WaitForState(*board_, [&](const nlohmann::json &state) { return Line(state, 0) != first; }))
	    << "the clock does not tick: " << first;

	session_->Press(window_, {"Tab"});
	session_->Type(window_, text);
	session_->Press(window_, {"Tab", "space"});
	ASSERT_TRUE(WaitForState(*board_, [&](const nlohmann::json &state) { return StartsWith(Line(state, 1), text); }))
	    << board_->Show();
	const std::vector<int> bytes = Bytes(State(), 1);
	EXPECT_EQ(std::vector<int>(bytes.begin(), bytes.begin() + 3), (std::vector<int>{0xC3, 0xBD, 0xC4}))
	    << "the katakana did not reach the display as bytes of code page 932";

	session_->Press(window_, scenario_platform::kEndFromShowButton);
	EXPECT_EQ(session_->WaitForExit(HungTestDeadline()), 0) << "Enter on 終了 did not end Orbelin";
	const auto state = State();
	EXPECT_TRUE(ShowsClock(scenario_platform::kFixedClockStart)(state)) << "line 1 was not kept: " << Line(state, 0);
	EXPECT_TRUE(StartsWith(Line(state, 1), text)) << "line 2 was not kept: " << Line(state, 1);
}

class OrbelinWithoutBoardTest : public OrbelinTest {
	bool WithBoard() const override { return false; }
};

// Without a board the message comes before the window; closing it opens
// the window and the program goes on.
TEST_F(OrbelinWithoutBoardTest, MessageComesFirstThenTheWindow)
{
	ASSERT_TRUE(session_->Start(OrbelinExe(), OrbelinDir()));
	CloseLoneMessage();
	EXPECT_TRUE(session_->Running());
}

// The About box, chosen from the system menu, opens centred over the main
// window (pushed back onto the screen where it would leave it: over the
// main window at its template's place 0,0 it is pushed right to the
// screen's left edge), over the window moved to 200,200 too. Esc closes
// it, the main window stays put and the program goes on.
TEST_F(OrbelinE2eTest, AboutBoxOpensCentredOverTheMainWindow)
{
	StartOrbelin();
	for (const int at : {0, 200}) {
		SCOPED_TRACE("main window at " + std::to_string(at));
		ASSERT_TRUE(session_->Move(window_, at, at));
		const Rectangle main = session_->Geometry(window_);
		const std::vector<WindowId> before = session_->MappedWindows();
		session_->Press(window_, {"alt+space"});
		ASSERT_NE(session_->WaitForWindow({}, HungTestDeadline(), before), 0u) << "no system menu";
		session_->Press(window_, scenario_platform::kChooseAbout);
		const WindowId about = session_->WaitForWindow(kAboutTitle, HungTestDeadline());
		ASSERT_NE(about, 0u) << "the About box did not open";
		const Rectangle size = session_->Geometry(about);
		const Rectangle centred{std::max(0, (2 * main.x + main.width) / 2 - size.width / 2),
		                        std::max(0, (2 * main.y + main.height) / 2 - size.height / 2), size.width, size.height};
		EXPECT_TRUE(session_->WaitForGeometry(about, centred, HungTestDeadline()))
		    << "the About box is at " << Describe(session_->Geometry(about)) << ", not " << Describe(centred)
		    << " over the main window at " << Describe(main);
		EXPECT_EQ(session_->Geometry(window_), main) << "the main window moved";
		session_->Press(about, {"Escape"});
		EXPECT_TRUE(session_->WaitUntilGone(about, HungTestDeadline())) << "Esc did not close the About box";
		EXPECT_TRUE(session_->Running()) << "Orbelin ended with the About box";
		EXPECT_EQ(session_->MappedWindows(kTitle).size(), 1u) << "the main window is gone";
	}
}

} // namespace
