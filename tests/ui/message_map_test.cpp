// Message maps: lookup through the class chain, handlers that pass a message
// on, default handling of what no class handles.
#include <gtest/gtest.h>

#include "afxtest.h"
#include "ui_test.h"
#include "sample_dialog.h"

namespace {

// A class deriving from the sample: handles the timer itself (not passing
// it on) and a user message; everything else comes from its base's map.
class CDerivedDlg : public CSampleDlg {
public:
	int m_ownTimers = 0;
	int m_userMessages = 0;

protected:
	afx_msg void OnTimer(UINT_PTR) { ++m_ownTimers; }
	afx_msg LRESULT OnUser(WPARAM w, LPARAM l)
	{
		++m_userMessages;
		return static_cast<LRESULT>(w) + l;
	}
	DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedDlg, CSampleDlg)
ON_WM_TIMER()
ON_MESSAGE(WM_USER + 1, OnUser)
END_MESSAGE_MAP()

class MessageMapTest : public UiTest {};

TEST_F(MessageMapTest, DerivedEntriesComeFirstAndBaseEntriesStillWork)
{
	CDerivedDlg dlg;
	LRESULT userResult = 0;
	afxtest::RunModal(dlg, [&](afxtest::Driver &d) {
		d.Dialog().SendMessage(WM_TIMER, 7);
		userResult = d.Dialog().SendMessage(WM_USER + 1, 40, 2);
		d.Click(IDC_SAMPLE_SHOW); // the base class's ON_BN_CLICKED
	});
	EXPECT_EQ(dlg.m_ownTimers, 1);
	EXPECT_EQ(dlg.m_userMessages, 1);
	EXPECT_EQ(userResult, 42);
	EXPECT_EQ(std::count(dlg.m_log.begin(), dlg.m_log.end(), "timer 7"), 0);
	EXPECT_EQ(std::count(dlg.m_log.begin(), dlg.m_log.end(), "show "), 1);
}

TEST_F(MessageMapTest, UnhandledMessagesGetTheDefaultHandling)
{
	CSampleDlg dlg;
	HICON dragIcon = nullptr;
	HICON previous = nullptr;
	afxtest::RunModal(dlg, [&](afxtest::Driver &d) {
		// The sample handles the query itself; the setting of an icon is the library's.
		dragIcon = reinterpret_cast<HICON>(d.Dialog().SendMessage(WM_QUERYDRAGICON));
		previous = reinterpret_cast<HICON>(d.Dialog().SendMessage(WM_SETICON, ICON_BIG, 0));
		EXPECT_EQ(d.Dialog().GetIcon(TRUE), nullptr);
		EXPECT_EQ(d.Dialog().SendMessage(WM_USER + 5), 0);
	});
	EXPECT_NE(dragIcon, nullptr);
	EXPECT_EQ(dragIcon, dlg.m_hIcon);
	EXPECT_EQ(previous, dlg.m_hIcon);
}

TEST_F(MessageMapTest, IconsSetInInitDialogAreTheWindowsIcons)
{
	CSampleDlg dlg;
	HICON big = nullptr, small = nullptr;
	afxtest::RunModal(dlg, [&](afxtest::Driver &d) {
		big = d.Dialog().GetIcon(TRUE);
		small = d.Dialog().GetIcon(FALSE);
	});
	EXPECT_NE(big, nullptr);
	EXPECT_EQ(big, small);
	EXPECT_EQ(AfxGetApp()->LoadIcon(IDR_SAMPLE_ICON), big); // shared handle
	EXPECT_EQ(AfxGetApp()->LoadIcon(9999), nullptr);
}

} // namespace
