// A running vboard in a socket directory of the test's own, with the
// process's current directory where the built Quasel.atf is.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include "board_connect.h"
#include "vboard_process.h"

class BoardTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_EQ(::chdir(VBOARD_BIN_DIR), 0);
		ASSERT_FALSE(dir_.Path().empty());
		board_ = StartBoard(0);
		ASSERT_TRUE(board_->Ready());
	}

	void TearDown() override
	{
		if (handle_ != 0)
			BRT_Close(handle_);
	}

	std::unique_ptr<board_testing::VBoardProcess> StartBoard(uint32_t number, std::vector<std::string> args = {})
	{
		return std::make_unique<board_testing::VBoardProcess>(VBOARD_EXE, dir_.Path(), number, std::move(args));
	}

	void Connect() { ConnectBoard(handle_); }

	board_testing::TempDir dir_;
	std::unique_ptr<board_testing::VBoardProcess> board_;
	BRT_HANDLE handle_ = 0;
};
