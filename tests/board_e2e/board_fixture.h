// A running board (vboard, or vboard.exe under Wine or Windows) in a set of
// boards of the test's own, with the process's current directory where the
// built Quasel.atf is.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board_connect.h"
#include "board_process.h"
#include "board_set.h"

// The built vboard, found from the test program's folder, so that the path
// holds under Wine and on Windows alike.
inline std::string VBoardExe() { return board_testing::BesideThisProgram(VBOARD_RELATIVE_EXE); }

// A host opens, initialises and closes the board, and `vboard show` reads it.
inline void ExpectTheBoardAnswers(const board_testing::BoardProcess &board, const char *when, uint32_t number = 0)
{
	const BRT_HANDLE handle = BRT_Open(number);
	ASSERT_NE(handle, 0u) << "BRT_Open " << when;
	EXPECT_EQ(BRT_Initialize(handle), BRT_SUCCESS) << when;
	EXPECT_EQ(BRT_Close(handle), BRT_SUCCESS) << when;
	EXPECT_EQ(board.Show().find("did not answer"), std::string::npos) << "vboard show " << when;
	EXPECT_FALSE(board.Lines().empty()) << "vboard show " << when;
}

class BoardTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// Quasel finds Quasel.atf in the current directory: where it was built.
		ASSERT_TRUE(board_testing::EnterDirectory(board_testing::BesideThisProgram(VBOARD_RELATIVE_DIR)));
		board_ = StartBoard(0);
		ASSERT_TRUE(board_->Ready());
	}

	void TearDown() override
	{
		if (handle_ != 0)
			BRT_Close(handle_);
	}

	// Another board in the test's set.
	std::unique_ptr<board_testing::BoardProcess> StartBoard(uint32_t number, std::vector<std::string> args = {})
	{
		return std::make_unique<board_testing::BoardProcess>(VBoardExe(), set_.Name(), number, std::move(args));
	}

	void Connect() { ConnectBoard(handle_); }

	board_testing::BoardSet set_;
	std::unique_ptr<board_testing::BoardProcess> board_;
	BRT_HANDLE handle_ = 0;
};
