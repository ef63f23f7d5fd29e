// Orbelin's main window as its users see it, whatever the locale they run it
// under: the template face, its dialog base units, the window's size and the
// prompt on one line.
#include <cstdlib>
#include <string>

#include "dialog_fixture.h"
#include "run_command.h"

namespace {

const char kPrompt[] = "半角文字を入力して「表示」を押してください。";

// Measured in the locale this process runs under (the table below runs it
// again under each locale in a process of its own: the font database and
// its names are made once per process).
TEST_F(DialogTest, MainWindowInThisLocale)
{
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &d) {
		const std::string family = d.FontFamily();
		EXPECT_TRUE(family == "IPAPGothic" || family == "IPA Pゴシック") << family;
		const afxtest::BaseUnits units = d.DialogBaseUnits();
		EXPECT_EQ(units.x, 7);
		EXPECT_EQ(units.y, 13);
		CRect client;
		dlg.GetClientRect(&client);
		EXPECT_EQ(client.Width(), 271);
		EXPECT_EQ(client.Height(), 119);
		const auto texts = d.StaticTexts();
		ASSERT_EQ(texts.size(), 1u);
		EXPECT_EQ(texts[0].text, kPrompt);
		EXPECT_EQ(texts[0].lines, std::vector<std::string>{kPrompt}) << "the prompt wraps or is cut";
		EXPECT_EQ(texts[0].pixelSize, 12) << "9 points at 96 dpi";
		EXPECT_FALSE(texts[0].elided);
		std::cout << "look: " << family << " " << units.x << "x" << units.y << " " << client.Width() << "x" << client.Height()
		          << "\n";
	});
}

class LocaleTest : public ::testing::TestWithParam<const char *> {};

TEST_P(LocaleTest, MainWindowLooksTheSame)
{
	const std::string command = std::string("/usr/bin/env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANGUAGE LANG=") + GetParam() +
	                            " QT_QPA_PLATFORM=offscreen /proc/" + std::to_string(getpid()) +
	                            "/exe --gtest_filter=DialogTest.MainWindowInThisLocale 2>&1";
	const std::string out = RunCommand(command);
	EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
	EXPECT_NE(out.find(" 7x13 271x119\n"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Orbelin, LocaleTest, ::testing::Values("C", "ja_JP.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
	                         std::string name = info.param;
	                         for (char &c : name)
		                         if (!isalnum(static_cast<unsigned char>(c)))
			                         c = '_';
	                         return name;
                         });

// Without a proportional Japanese face the dialog takes the monospaced
// IPAGothic: narrower dialog units, the same wide Japanese glyphs. The prompt
// is then drawn smaller, still whole on one line, never cut through.
TEST_F(DialogTest, PromptWithOnlyAMonospacedJapaneseFace)
{
	if (!getenv("FONTCONFIG_FILE"))
		GTEST_SKIP() << "run by OnlyAMonospacedJapaneseFaceInstalled with a font set of its own";
	COrbelinDlg dlg;
	Run(dlg, [&](afxtest::Driver &d) {
		const std::string family = d.FontFamily();
		EXPECT_TRUE(family == "IPAGothic" || family == "IPAゴシック") << family;
		EXPECT_EQ(d.DialogBaseUnits().x, 6);
		const auto texts = d.StaticTexts();
		ASSERT_EQ(texts.size(), 1u);
		EXPECT_EQ(texts[0].lines, std::vector<std::string>{kPrompt});
		EXPECT_LT(texts[0].pixelSize, 12);
		EXPECT_GE(texts[0].pixelSize, 9);
		EXPECT_FALSE(texts[0].elided);
	});
}

TEST_F(DialogTest, OnlyAMonospacedJapaneseFaceInstalled)
{
	const std::string fonts = tmp.MakeDir("fonts");
	ASSERT_EQ(symlink("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", (fonts + "/ipag.ttf").c_str()), 0);
	ASSERT_EQ(symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", (fonts + "/DejaVuSans.ttf").c_str()), 0);
	const std::string config =
	    tmp.MakeFile("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + fonts + "</dir><cachedir>" + tmp.Path() +
	                                   "/cache</cachedir></fontconfig>\n");
	const std::string out =
	    RunCommand("/usr/bin/env FONTCONFIG_FILE=" + config + " QT_QPA_PLATFORM=offscreen /proc/" + std::to_string(getpid()) +
	               "/exe --gtest_filter=DialogTest.PromptWithOnlyAMonospacedJapaneseFace 2>&1");
	EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
	EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
}

// The About box (client 411 x 89 pixels) opens centred over the main window
// (client 271 x 119), inside the offscreen screen (800 x 800); the main
// window stays where it was. Window rectangles include the frame, 2 pixels
// a side on the offscreen platform.
struct AboutCase {
	const char *name;
	bool moveMain; // else the main window stays at its template position
	CPoint main;   // where the main window is when the About box opens
	CPoint about;  // where the About box opens
};

void PrintTo(const AboutCase &c, std::ostream *os) { *os << c.name; }

class AboutPlacementTest : public DialogTest, public ::testing::WithParamInterface<AboutCase> {};

TEST_P(AboutPlacementTest, CentredOverTheMainWindowInsideTheScreen)
{
	const AboutCase &c = GetParam();
	COrbelinDlg dlg;
	CRect about, aboutClient, mainWhileOpen, mainBefore, mainAfter;
	AfxGetApp()->m_pMainWnd = &dlg; // the owner of the About box, as in the program
	afxtest::WhenShown(IDD_ABOUTBOX, [&](afxtest::Driver &d) {
		d.Dialog().GetWindowRect(&about);
		d.Dialog().GetClientRect(&aboutClient);
		dlg.GetWindowRect(&mainWhileOpen);
	});
	Run(dlg, [&](afxtest::Driver &d) {
		dlg.GetWindowRect(&mainBefore);
		if (c.moveMain) {
			dlg.MoveWindow(c.main.x, c.main.y, mainBefore.Width(), mainBefore.Height());
			d.ProcessEvents();
			dlg.GetWindowRect(&mainBefore);
		}
		dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
		d.ProcessEvents();
		dlg.GetWindowRect(&mainAfter);
	});
	AfxGetApp()->m_pMainWnd = nullptr;
	EXPECT_EQ(mainBefore.TopLeft().x, c.main.x);
	EXPECT_EQ(mainBefore.TopLeft().y, c.main.y);
	EXPECT_EQ(about.left, c.about.x);
	EXPECT_EQ(about.top, c.about.y);
	EXPECT_EQ(aboutClient.Width(), 411);
	EXPECT_EQ(aboutClient.Height(), 89);
	for (const CRect &r : {mainWhileOpen, mainAfter}) {
		EXPECT_EQ(r.left, mainBefore.left);
		EXPECT_EQ(r.top, mainBefore.top);
	}
}

INSTANTIATE_TEST_SUITE_P(Orbelin, AboutPlacementTest,
                         ::testing::Values(AboutCase{"MainAtItsTemplatePosition", false, {0, 0}, {0, 15}},
                                           AboutCase{"MainInTheMiddle", true, {200, 200}, {130, 215}},
                                           AboutCase{"MainNearTheBottomRight", true, {600, 750}, {385, 707}}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
