// Painting the minimised window's icon; dialog units and the template font.
#include <gtest/gtest.h>

#include "afxtest.h"
#include "ui_test.h"
#include "sample_dialog.h"

namespace {

class PaintTest : public UiTest {};

TEST_F(PaintTest, NormalWindowPaintsNoIcon)
{
	CSampleDlg dlg;
	afxtest::RunModal(dlg, [&](afxtest::Driver &d) {
		// Both ways to a paint are tried. In a window that is not minimised, CSampleDlg::OnPaint
		// hands over to the base class and returns before it reaches DrawIcon.
		d.Dialog().UpdateWindow();
		d.Dialog().SendMessage(WM_PAINT);
	});
	EXPECT_TRUE(session.DrawnIcons().empty());
}

TEST(SystemMetrics, IconSizes)
{
	EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
	EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
	EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
}

TEST_F(PaintTest, GeometryFollowsDialogUnitsOfTheTemplateFont)
{
	CSampleDlg dlg;
	CRect client, ok, edit, show;
	afxtest::RunModal(dlg, [&](afxtest::Driver &d) {
		d.Dialog().GetClientRect(&client);
		ok = d.ControlRect(IDOK);
		edit = d.ControlRect(IDC_SAMPLE_TEXT);
		show = d.ControlRect(IDC_SAMPLE_SHOW);
	});
	// 155 x 73 units; base units come from the font, so check proportions:
	// x * baseX / 4 and y * baseY / 8, rounded.
	const double bx = client.Width() * 4.0 / 155, by = client.Height() * 8.0 / 73;
	// Lower bounds that catch a collapsed window: with an empty client area both bases would be 0,
	// and controls of zero size would pass every comparison below.
	EXPECT_GT(bx, 4.0);
	EXPECT_GT(by, 10.0);
	// Converts units to pixels and allows one pixel either way, because the bases are worked out
	// from a client size that is itself rounded. A client 310 pixels wide gives bx = 310 * 4 / 155
	// = 8, so the OK button at 96 units belongs at 192, and 191 to 193 pass.
	const auto fits = [](int pixels, double units, double base, int divisor) {
		return std::abs(pixels - units * base / divisor) <= 1.0;
	};
	EXPECT_TRUE(fits(ok.left, 96, bx, 4) && fits(ok.top, 52, by, 8)) << ok.left << "," << ok.top;
	EXPECT_TRUE(fits(ok.Width(), 50, bx, 4) && fits(ok.Height(), 14, by, 8));
	EXPECT_TRUE(fits(edit.left, 8, bx, 4) && fits(edit.Width(), 108, bx, 4));
	EXPECT_TRUE(fits(show.left, 120, bx, 4) && fits(show.Height(), 12, by, 8));
}

} // namespace
