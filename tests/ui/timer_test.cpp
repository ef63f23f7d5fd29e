// Window timers: precise, ticks arrive as timer messages with their id.
#include <gtest/gtest.h>

#include "afxtest.h"
#include "ui_test.h"
#include "sample_dialog.h"

namespace {

class TimerTest : public UiTest {};

TEST_F(TimerTest, SetTimerRunsAPreciseOneSecondTimer) {
    CSampleDlg dlg;
    dlg.m_startTimer = true;
    std::vector<afxtest::TimerInfo> timers;
    afxtest::RunModal(dlg, [&](afxtest::Driver& d) { timers = d.Timers(); });
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].id, 1u);
    EXPECT_EQ(timers[0].interval, 1000u);
    EXPECT_TRUE(timers[0].precise);
}

TEST_F(TimerTest, TicksArriveAsTimerMessagesWithTheirId) {
    CSampleDlg dlg;
    dlg.m_startTimer = true;
    bool fired1 = false, fired9 = true;
    afxtest::RunModal(dlg, [&](afxtest::Driver& d) {
        fired1 = d.FireTimer(1);
        fired9 = d.FireTimer(9);
        d.Dialog().SetTimer(3, 10, nullptr);
        // A real tick of the 10 ms timer, from the event loop.
        d.RunEventsUntil([&] { return std::find(dlg.m_log.begin(), dlg.m_log.end(), "timer 3") != dlg.m_log.end(); },
                         5000);
        d.Dialog().KillTimer(3);
    });
    EXPECT_TRUE(fired1);
    EXPECT_FALSE(fired9);
    EXPECT_EQ(std::count(dlg.m_log.begin(), dlg.m_log.end(), "timer 1"), 1);
    EXPECT_GE(std::count(dlg.m_log.begin(), dlg.m_log.end(), "timer 3"), 1);
}

TEST_F(TimerTest, KillTimerStopsTicksAndTimersEndWithTheWindow) {
    CSampleDlg dlg;
    dlg.m_startTimer = true;
    BOOL killed = FALSE, killedAgain = TRUE;
    std::size_t left = 1;
    afxtest::RunModal(dlg, [&](afxtest::Driver& d) {
        killed = d.Dialog().KillTimer(1);
        killedAgain = d.Dialog().KillTimer(1);
        left = d.Timers().size();
    });
    EXPECT_TRUE(killed);
    EXPECT_FALSE(killedAgain);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(dlg.SetTimer(1, 1000, nullptr), 0u);   // no window any more
}

}  // namespace
