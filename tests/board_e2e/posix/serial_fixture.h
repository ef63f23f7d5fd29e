// A real vboard with its serial adapter (--serial) in a directory of the
// test's own, and what a peer on the adapter's terminal does: write to it,
// keep it open, read the board's state back as JSON and as its picture.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "lcd_view.h"
#include "board_process.h"
#include "temp_dir.h"

class SerialBoardTest : public ::testing::Test {
protected:
	void SetUp() override { ASSERT_FALSE(dir_.Path().empty()); }

	void StartBoard(const std::string &geometry = "20x4", const std::string &framing = "lcdserializer")
	{
		board_ = std::make_unique<board_testing::BoardProcess>(
		    VBOARD_EXE, dir_.Path(), 0,
		    std::vector<std::string>{"--geometry", geometry, "--serial", Link(), "--framing", framing});
		ASSERT_TRUE(board_->Ready());
		ASSERT_TRUE(WaitFor([this] { return Json().contains("serial"); }));
	}

	std::string Link() const { return dir_.Path() + "/lcd"; }

	nlohmann::json Json() const
	{
		const std::string text = board_->Show(true);
		return nlohmann::json::parse(text, nullptr, false);
	}
	nlohmann::json Serial() const { return Json().value("serial", nlohmann::json::object()); }

public:
	// Polls `done` for up to `limit`.
	static bool WaitFor(const std::function<bool()> &done, std::chrono::milliseconds limit = std::chrono::seconds(20))
	{
		const auto end = std::chrono::steady_clock::now() + limit;
		while (!done()) {
			if (std::chrono::steady_clock::now() > end)
				return false;
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		return true;
	}

protected:
	// Opens the link as LCDd does (blocking writes here, so nothing is lost).
	int OpenLink() const { return ::open(Link().c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC); }

	static bool WriteAll(int fd, const std::vector<uint8_t> &bytes)
	{
		std::size_t done = 0;
		while (done < bytes.size()) {
			const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
			if (n <= 0)
				return false;
			done += static_cast<std::size_t>(n);
		}
		return true;
	}

	// Until the adapter has taken `count` bytes in all and written them.
	bool WaitDrained(uint64_t count) const
	{
		return WaitFor([&] {
			const nlohmann::json serial = Serial();
			return serial.value("bytes_taken", uint64_t{0}) == count && serial.value("queued", 1) == 0;
		});
	}

	// What the glass shows by the board's JSON: its visible cells (20x4 or
	// 20x2, two-line mode) and CGRAM.
	static lcdpicture::LcdView ViewOf(const nlohmann::json &state, int columns, int rows)
	{
		lcdpicture::LcdView view = lcdpicture::blankView(columns, rows);
		const auto ddram = state["controller"]["ddram"].get<std::vector<uint8_t>>();
		const int rowStart[] = {0, 40, columns, 40 + columns}; // cells of 0x00, 0x40, 0x14, 0x54
		for (int row = 0; row < rows; ++row)
			for (int column = 0; column < columns; ++column)
				view.cells[static_cast<std::size_t>(row * columns + column)] =
				    ddram[static_cast<std::size_t>(rowStart[row] + column)];
		const auto cgram = state["controller"]["cgram"].get<std::vector<uint8_t>>();
		std::copy(cgram.begin(), cgram.end(), view.cgram.begin());
		view.displayOn = state["controller"]["display_on"].get<bool>();
		return view;
	}

	board_testing::TempDir dir_;
	std::unique_ptr<board_testing::BoardProcess> board_;
};
