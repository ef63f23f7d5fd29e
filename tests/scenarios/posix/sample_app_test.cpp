// The dialog library's sample program on its entry point, on a private
// Xvfb as a user runs it: Tab into the edit box, type half-width katakana
// and Latin text, then Enter (OK, the text transferred) or Escape (Cancel,
// nothing transferred). Its report on stdout and its exit code
// (ExitInstance's) say how the dialog ended.
#include <sstream>

#include "orbelin_fixture.h"

namespace {

using namespace scenarios;

struct Ending {
	const char *name;
	const char *key;
	const char *report; // the line the program prints
};

class SampleAppTest : public OrbelinTest, public ::testing::WithParamInterface<Ending> {
	bool WithBoard() const override { return false; }
};

bool HasLine(const std::string &text, const std::string &line)
{
	std::istringstream lines(text);
	for (std::string each; std::getline(lines, each);)
		if (each == line)
			return true;
	return false;
}

TEST_P(SampleAppTest, ReportsHowTheDialogEndedAndTheTextItTransferred)
{
	const std::string text = "ﾃｽﾄ HELLO";
	session_->BindKeysFor(text);
	// Sanitizer builds: system libraries of the X plugin keep memory at exit.
	const char *lsan = std::getenv("LSAN_OPTIONS");
	const Environment environment{{"QT_QPA_PLATFORM=xcb", "LC_ALL=C.UTF-8",
	                               "LSAN_OPTIONS=suppressions=" PROJECT_SOURCE_DIR "/tests/sanitizers/lsan.supp" +
	                                   (lsan ? ":" + std::string(lsan) : std::string())}};
	Program sample({SAMPLE_APP}, OrbelinDir(), environment, Streams::Apart);
	const WindowId window = session_->WaitForWindow("Sample", HungTestDeadline());
	ASSERT_NE(window, 0u) << sample.Errors();
	session_->Press(window, {"Tab"});
	session_->Type(window, text);
	session_->Press(window, {GetParam().key});
	EXPECT_EQ(sample.WaitForExit(HungTestDeadline()), 3) << "not ExitInstance's code: " << sample.Errors();
	EXPECT_TRUE(HasLine(sample.Output(), GetParam().report)) << sample.Output();
}

const Ending kEndings[] = {
    {"Enter", "Return", "result=1 title=ui_sample text=C3BDC42048454C4C4F"},
    {"Escape", "Escape", "result=2 title=ui_sample text="},
};
INSTANTIATE_TEST_SUITE_P(Keys, SampleAppTest, ::testing::ValuesIn(kEndings),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
