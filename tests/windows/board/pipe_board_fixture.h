// A running vboard.exe with a pipe set of its own, with the process's
// current directory where the built Quasel.atf is.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "board_connect.h"
#include "link/win32/utf8.h"
#include "board_process.h"

inline std::string VBoardExe() { return board_testing::BesideThisProgram(VBOARD_RELATIVE_EXE); }

class PipeBoardTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// Quasel finds Quasel.atf in the current directory: where it was built.
		ASSERT_TRUE(::SetCurrentDirectoryW(board_os::Widen(board_testing::BesideThisProgram(VBOARD_RELATIVE_DIR)).c_str()));
		board_ = StartBoard(0);
		ASSERT_TRUE(board_->Ready());
	}

	void TearDown() override
	{
		if (handle_ != 0)
			BRT_Close(handle_);
	}

	std::unique_ptr<board_testing::BoardProcess> StartBoard(uint32_t number, std::vector<std::string> args = {})
	{
		return std::make_unique<board_testing::BoardProcess>(VBoardExe(), number, std::move(args),
		                                                     board_ ? board_->Tag() : std::string());
	}

	void Connect() { ConnectBoard(handle_); }

	std::unique_ptr<board_testing::BoardProcess> board_;
	BRT_HANDLE handle_ = 0;
};
