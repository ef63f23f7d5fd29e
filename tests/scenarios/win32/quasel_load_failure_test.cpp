// Quasel.dll's load step failing for real: a fake wsock32.dll beside the
// probes makes WSAStartup fail (an error, or a version other than the 1.1
// asked for). The library's message box comes up with its caption and
// text, OK and the exclamation icon (as load_probe reads it), Enter closes
// it, and then LoadLibrary gives NULL (ERROR_DLL_INIT_FAILED) and a
// program linked against the library does not start.
#include <windows.h>

#include <algorithm>
#include <sstream>

#include "orbelin_fixture.h"
#include "wide.h"

namespace {

using namespace scenarios;

struct LoadFailure {
	const char *name;
	const char *mode;                // FAKE_WSOCK32_MODE: how WSAStartup fails
	const char *program;             // in the load step's folder
	std::vector<std::string> report; // lines the program prints; none: it must not start
};

const std::string kBox = "box caption=Quasel text=Windows ｿｹｯﾄの初期化に失敗しました。 icon=1 buttons=OK";

// Its lines, without the carriage returns of text mode.
std::vector<std::string> Lines(const std::string &output)
{
	std::vector<std::string> lines;
	std::istringstream in(output);
	for (std::string line; std::getline(in, line);) {
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		lines.push_back(line);
	}
	return lines;
}

// load_probe has read the box once it prints its line (before that a key
// would close the box under its reader).
bool WaitForBoxRead(Program &probe)
{
	const auto deadline = HungTestDeadline();
	while (probe.Running() && Clock::now() < deadline) {
		for (const std::string &line : Lines(probe.Output()))
			if (StartsWith(line, "box "))
				return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return false;
}

// Under Wine the probes take the wsock32.dll beside them only when the
// prefix says so for them (on Windows the program's folder comes first
// anyway): a DLL override for each probe alone, removed afterwards.
const wchar_t kOverrides[] = L"Software\\Wine\\AppDefaults\\%ls\\DllOverrides";

class QuaselLoadFailureTest : public OrbelinTest, public ::testing::WithParamInterface<LoadFailure> {
	bool WithBoard() const override { return false; }

protected:
	void SetUp() override
	{
		OrbelinTest::SetUp();
		::swprintf(key_, sizeof key_ / sizeof key_[0], kOverrides, Widen(GetParam().program).c_str());
		static const wchar_t native[] = L"native";
		ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, key_, L"wsock32", REG_SZ, native, sizeof native), ERROR_SUCCESS);
	}
	void TearDown() override { ::RegDeleteKeyValueW(HKEY_CURRENT_USER, key_, L"wsock32"); }

	wchar_t key_[256] = {};
};

TEST_P(QuaselLoadFailureTest, MessageBoxThenNoLibrary)
{
	const std::string dir = board_testing::BesideThisProgram(LOAD_STEP_RELATIVE_DIR);
	Program probe({dir + "\\" + GetParam().program}, dir, {{std::string("FAKE_WSOCK32_MODE=") + GetParam().mode}});
	const WindowId box = session_->WaitForWindow("Quasel", HungTestDeadline());
	ASSERT_NE(box, 0u) << "no window captioned Quasel appeared: " << probe.Output();
	if (!GetParam().report.empty()) {
		EXPECT_TRUE(WaitForBoxRead(probe)) << "the probe did not read the box: " << probe.Output();
	}
	session_->Press(box, {"Return"});
	EXPECT_TRUE(session_->WaitUntilGone(box, HungTestDeadline())) << "Enter did not close the box";
	const int status = probe.WaitForExit(HungTestDeadline());
	ASSERT_FALSE(probe.Running()) << "the program did not end after the box closed";
	const std::vector<std::string> lines = Lines(probe.Output());
	if (GetParam().report.empty()) {
		EXPECT_NE(status, 0) << "a program linked against Quasel.dll started";
		for (const std::string &line : lines)
			EXPECT_FALSE(StartsWith(line, "result=")) << "a program linked against Quasel.dll ran its main()";
		return;
	}
	for (const std::string &expected : GetParam().report)
		EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << "expected the line '" << expected << "' in:\n"
		                                                                        << probe.Output();
}

// Version 1.1 asked for; a granted version other than 1.1 is cleaned up, a
// failed start is not.
const LoadFailure kFailures[] = {
    {"StartupError", "error", "load_probe.exe", {kBox, "loaded=0 error=1114", "startups=1 cleanups=0 requested=0101"}},
    {"OtherVersion", "version", "load_probe.exe", {kBox, "loaded=0 error=1114", "startups=1 cleanups=1 requested=0101"}},
    {"LinkedProgram", "error", "attach_probe.exe", {}},
};
INSTANTIATE_TEST_SUITE_P(Ways, QuaselLoadFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
