// Window timers: precise, ticks arrive as timer messages with their id.
#include <gtest/gtest.h>

#include "afxtest.h"
#include "ui_test.h"
#include "sample_dialog.h"

namespace {

class TimerTest : public UiTest {};

TEST_F(TimerTest, TicksArriveAsTimerMessagesWithTheirId)
{
	CSampleDlg dlg;
	dlg.m_startTimer = true;
	bool fired1 = false;
	afxtest::RunModal(dlg, [&](afxtest::Driver &d) {
		fired1 = d.FireTimer(1);
		d.Dialog().SetTimer(3, 10, nullptr);
		// A real tick of the 10 ms timer, from the event loop.
		d.RunEventsUntil([&] { return std::find(dlg.m_log.begin(), dlg.m_log.end(), "timer 3") != dlg.m_log.end(); }, 5000);
		d.Dialog().KillTimer(3);
	});
	EXPECT_TRUE(fired1);
	EXPECT_EQ(std::count(dlg.m_log.begin(), dlg.m_log.end(), "timer 1"), 1);
	EXPECT_GE(std::count(dlg.m_log.begin(), dlg.m_log.end(), "timer 3"), 1);
}

TEST_F(TimerTest, KillTimerStopsTicksAndTimersEndWithTheWindow)
{
	CSampleDlg dlg;
	dlg.m_startTimer = true;
	BOOL killed = FALSE, killedAgain = TRUE;
	std::size_t left = 1;
	bool fired9 = true;
	afxtest::RunModal(dlg, [&](afxtest::Driver &d) {
		killed = d.Dialog().KillTimer(1);
		killedAgain = d.Dialog().KillTimer(1);
		left = d.Timers().size();
		fired9 = d.FireTimer(9);
	});
	EXPECT_TRUE(killed);
	EXPECT_FALSE(killedAgain);
	EXPECT_EQ(left, 0u);
	EXPECT_FALSE(fired9);                          // no tick of a timer that does not run
	EXPECT_EQ(dlg.SetTimer(1, 1000, nullptr), 0u); // no window any more
}

} // namespace
