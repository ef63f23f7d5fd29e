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
#include "temp_dir.h"

namespace scenarios {

inline const std::string kTitle = "Orbelin";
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
		return std::make_unique<board_testing::BoardProcess>(VBOARD_EXE, set_.Name(), number);
	}

	// Orbelin of the build tree and its main window.
	void StartOrbelin(const Environment &environment = {})
	{
		ASSERT_TRUE(session_->Start(ORBELIN_EXE, ORBELIN_DIR, environment));
		window_ = session_->WaitForWindow(kTitle, HungTestDeadline());
		ASSERT_NE(window_, 0u) << session_->Output();
	}

	// Orbelin alone in bin/ of `work` (its libraries in lib/, where it looks
	// for them), run from `work` with a bare PATH, so that the module search
	// finds only what a test puts into bin/.
	void StartIsolatedOrbelin(const board_testing::TempDir &work, const std::function<void(const std::filesystem::path &)> &fill)
	{
		namespace fs = std::filesystem;
		const fs::path bin = work.MakeDir("bin"), lib = work.MakeDir("lib");
		fs::copy_file(ORBELIN_EXE, bin / "Orbelin");
		for (const char *library : {"libQuasel.so.1", "libBrantor.so.1"})
			fs::copy_file(fs::canonical(fs::path(ORBELIN_DIR) / "../lib" / library), lib / library);
		fill(bin);
		ASSERT_TRUE(session_->Start((bin / "Orbelin").string(), work.Path(), {{"PATH=/usr/bin:/bin"}}));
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
