// Painting the minimised window's icon; dialog units and the template font.
#include <gtest/gtest.h>

#include "afxtest.h"
#include "ui_test.h"
#include "sample_dialog.h"

namespace {

class PaintTest : public UiTest {};

TEST_F(PaintTest, MinimisedWindowDrawsItsIconCentredInTheClientArea) {
    CSampleDlg dlg;
    bool iconic = false;
    CRect client;
    afxtest::RunModal(dlg, [&](afxtest::Driver& d) {
        d.SetClientSize(37, 36);
        d.Dialog().SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
        iconic = d.Dialog().IsIconic();
        d.Dialog().GetClientRect(&client);
        session.ClearDrawnIcons();
        d.Dialog().SendMessage(WM_PAINT);
    });
    ASSERT_TRUE(iconic);
    // The toolkit may paint the minimised window too: every paint draws the same.
    ASSERT_GE(session.DrawnIcons().size(), 1u);
    for (const afxtest::DrawnIcon& drawn : session.DrawnIcons()) {
        EXPECT_EQ(drawn.icon, dlg.m_hIcon);
        EXPECT_EQ(drawn.x, 3);
        EXPECT_EQ(drawn.y, 2);
    }
    EXPECT_EQ(client.Width(), 37);
    EXPECT_EQ(client.Height(), 36);
}

TEST_F(PaintTest, NormalWindowPaintsNoIcon) {
    CSampleDlg dlg;
    afxtest::RunModal(dlg, [&](afxtest::Driver& d) {
        d.Dialog().UpdateWindow();
        d.Dialog().SendMessage(WM_PAINT);
    });
    EXPECT_TRUE(session.DrawnIcons().empty());
}

TEST(SystemMetrics, IconSizes) {
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
}

TEST_F(PaintTest, GeometryFollowsDialogUnitsOfTheTemplateFont) {
    CSampleDlg dlg;
    CRect client, ok, edit, show;
    std::string family;
    afxtest::RunModal(dlg, [&](afxtest::Driver& d) {
        family = d.FontFamily();
        d.Dialog().GetClientRect(&client);
        ok = d.ControlRect(IDOK);
        edit = d.ControlRect(IDC_SAMPLE_TEXT);
        show = d.ControlRect(IDC_SAMPLE_SHOW);
    });
    // "ＭＳ Ｐゴシック" on this system, under the name the locale gives it.
    EXPECT_TRUE(family == "IPAPGothic" || family == "IPA Pゴシック") << family;
    // 155 x 73 units; base units come from the font, so check proportions:
    // x * baseX / 4 and y * baseY / 8, rounded.
    const double bx = client.Width() * 4.0 / 155, by = client.Height() * 8.0 / 73;
    EXPECT_GT(bx, 4.0);
    EXPECT_GT(by, 10.0);
    const auto near = [](int pixels, double units, double base, int divisor) {
        return std::abs(pixels - units * base / divisor) <= 1.0;
    };
    EXPECT_TRUE(near(ok.left, 96, bx, 4) && near(ok.top, 52, by, 8)) << ok.left << "," << ok.top;
    EXPECT_TRUE(near(ok.Width(), 50, bx, 4) && near(ok.Height(), 14, by, 8));
    EXPECT_TRUE(near(edit.left, 8, bx, 4) && near(edit.Width(), 108, bx, 4));
    EXPECT_TRUE(near(show.left, 120, bx, 4) && near(show.Height(), 12, by, 8));
}

}  // namespace
