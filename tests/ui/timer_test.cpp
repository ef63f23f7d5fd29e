// Window timers: precise, ticks arrive as timer messages with their id.
#include <gtest/gtest.h>

#include "afxtest.h"
#include "ui_test.h"
#include "sample_dialog.h"

namespace {

class TimerTest : public UiTest {};

TEST_F(TimerTest, TicksArriveAsTimerMessagesWithTheirId) {
    CSampleDlg dlg;
    dlg.m_startTimer = true;
    bool fired1 = false;
    afxtest::RunModal(dlg, [&](afxtest::Driver& d) {
        fired1 = d.FireTimer(1);
        d.Dialog().SetTimer(3, 10, nullptr);
        // A real tick of the 10 ms timer, from the event loop.
        d.RunEventsUntil([&] { return std::find(dlg.m_log.begin(), dlg.m_log.end(), "timer 3") != dlg.m_log.end(); },
                         5000);
        d.Dialog().KillTimer(3);
    });
    EXPECT_TRUE(fired1);
    EXPECT_EQ(std::count(dlg.m_log.begin(), dlg.m_log.end(), "timer 1"), 1);
    EXPECT_GE(std::count(dlg.m_log.begin(), dlg.m_log.end(), "timer 3"), 1);
}

}  // namespace
