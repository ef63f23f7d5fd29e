// What the scenarios share: a set of boards of the test's own with board 0
// plugged in (unless a test says otherwise), Orbelin on a display of the
// test's own, and the steps many scenarios take.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "board_process.h"
#include "board_set.h"
#include "orbelin_session.h"
#include "scenario_platform.h"
#include "temp_dir.h"

namespace scenarios {

inline const std::string kTitle = "Orbelin";

// The built programs, found from the test program's folder, so that the
// paths hold under Wine and on Windows alike.
inline std::string OrbelinDir() { return board_testing::BesideThisProgram(ORBELIN_RELATIVE_DIR); }
inline std::string OrbelinExe() { return board_testing::BesideThisProgram(ORBELIN_RELATIVE_EXE); }
inline std::string VBoardExe() { return board_testing::BesideThisProgram(VBOARD_RELATIVE_EXE); }
inline const std::string kAboutTitle = "Orbelinのﾊﾞｰｼﾞｮﾝ情報";

using StateTest = std::function<bool(const nlohmann::json &)>;

// Waits until `wanted` holds for what `show` gives (`vboard show --json`).
inline bool WaitForShownState(const std::function<std::string()> &show, const StateTest &wanted)
{
	const auto deadline = HungTestDeadline();
	while (Clock::now() < deadline) {
		const auto state = nlohmann::json::parse(show(), nullptr, false);
		if (!state.is_discarded() && wanted(state))
			return true;
		std::this_thread::yield();
	}
	return false;
}

inline bool WaitForState(const board_testing::BoardProcess &board, const StateTest &wanted)
{
	return WaitForShownState([&] { return board.Show(true); }, wanted);
}

inline std::string Line(const nlohmann::json &state, int index) { return state["lines"][index].get<std::string>(); }

// Line 1 as Orbelin's clock writes it ("MM/DD HH:MM:SS" and six blanks),
// starting with `start`.
inline StateTest ShowsClock(const std::string &start = {})
{
	return [start](const nlohmann::json &state) {
		static const std::regex clock(R"(\d{2}/\d{2} \d{2}:\d{2}:\d{2} {6})");
		const std::string line = Line(state, 0);
		return std::regex_match(line, clock) && line.compare(0, start.size(), start) == 0;
	};
}

inline std::string Describe(const Rectangle &r)
{
	return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}

inline bool StartsWith(const std::string &text, const std::string &start) { return text.compare(0, start.size(), start) == 0; }

inline bool Free(const nlohmann::json &state) { return !state["held"].get<bool>(); }

class OrbelinTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		if (WithBoard()) {
			board_ = StartBoard(0);
			ASSERT_TRUE(board_->Ready());
		}
		session_ = std::make_unique<OrbelinSession>(set_.Name());
		ASSERT_TRUE(session_->Ready());
	}

	virtual bool WithBoard() const { return true; }

	std::unique_ptr<board_testing::BoardProcess> StartBoard(uint32_t number)
	{
		return std::make_unique<board_testing::BoardProcess>(VBoardExe(), set_.Name(), number);
	}

	// Orbelin of the build tree and its main window.
	void StartOrbelin(const Environment &environment = {})
	{
		ASSERT_TRUE(session_->Start(OrbelinExe(), OrbelinDir(), environment));
		window_ = session_->WaitForWindow(kTitle, HungTestDeadline());
		ASSERT_NE(window_, 0u) << session_->Output();
	}

	// Orbelin alone in bin/ of `work` (scenario_platform::IsolateOrbelin),
	// run from `work`; `fill` puts what the test wants beside it.
	void StartIsolatedOrbelin(const board_testing::TempDir &work, const std::function<void(const std::filesystem::path &)> &fill)
	{
		const std::filesystem::path bin = work.MakeDir("bin");
		Environment environment;
		const std::string program = scenario_platform::IsolateOrbelin(OrbelinDir(), bin, environment);
		fill(bin);
		ASSERT_TRUE(session_->Start(program, work.Path(), environment));
	}

	// A message box titled Orbelin comes first, the only window; Return
	// closes it and the main window opens (window_).
	void CloseLoneMessage()
	{
		const WindowId message = session_->WaitForWindow(kTitle, HungTestDeadline());
		ASSERT_NE(message, 0u) << "no message box: " << session_->Output();
		EXPECT_EQ(session_->MappedWindows(kTitle).size(), 1u) << "the main window showed before the message was closed";
		session_->Press(message, {"Return"});
		window_ = session_->WaitForWindow(kTitle, HungTestDeadline(), {message});
		ASSERT_NE(window_, 0u) << "the main window did not open after the message";
	}

	void ExpectNoMessageBox() { EXPECT_EQ(session_->MappedWindows(kTitle).size(), 1u) << "a message box came up"; }

	nlohmann::json State() const { return nlohmann::json::parse(board_->Show(true)); }

	board_testing::BoardSet set_;
	std::unique_ptr<board_testing::BoardProcess> board_;
	std::unique_ptr<OrbelinSession> session_;
	WindowId window_ = 0;
};

} // namespace scenarios
