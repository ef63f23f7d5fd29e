// Renders the sample dialogs offscreen to PNG files in the build tree, to be
// looked at: fonts, layout in dialog units, the icon, the typed text.
#include <filesystem>
#include <gtest/gtest.h>

#include "afxtest.h"
#include "sample_dialog.h"

namespace {

TEST(Screenshot, SampleDialogsRenderToPng)
{
	afxtest::Session session;
	const std::filesystem::path dir = std::filesystem::path(UI_TEST_OUTPUT_DIR) / "screenshots";
	std::filesystem::create_directories(dir);
	const auto main = dir / "sample_dialog.png";
	const auto about = dir / "sample_about.png";
	std::filesystem::remove(main);
	std::filesystem::remove(about);

	CSampleDlg dlg;
	dlg.m_addMenuEntry = true;
	afxtest::WhenShown(IDD_SAMPLE_ABOUT, [&](afxtest::Driver &d) { EXPECT_TRUE(d.Screenshot(about.string())); });
	afxtest::RunModal(dlg, [&](afxtest::Driver &d) {
		d.Key(VK_TAB);
		d.Type("ﾃｽﾄ HELLO 表示");
		EXPECT_TRUE(d.Screenshot(main.string()));
		d.Dialog().SendMessage(WM_SYSCOMMAND, IDM_SAMPLE_ABOUT);
	});
	ASSERT_TRUE(std::filesystem::exists(main));
	ASSERT_TRUE(std::filesystem::exists(about));
	EXPECT_GT(std::filesystem::file_size(main), 1000u);
	EXPECT_GT(std::filesystem::file_size(about), 1000u);
}

} // namespace
