// The stand-in under faults, on every platform: a board that dies, hangs
// (and continues after many hosts gave up on it), is held or is claimed
// twice, a host that goes away without closing, and a
// peer that sends garbage.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "board_fixture.h"
#include "board_platform.h"
#include "link/transport.h"
#include "link/wire.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST_F(BoardTest, KilledBoardGivesNoDeviceThenDead)
{
	board_platform::LetBrokenPipesEndTheProgram();
	Connect();
	board_->Kill();
	// How soon: bench/board_faults.
	EXPECT_EQ(ATF_LCDWriteData(handle_, 'A'), BRT_ERROR_NO_DEVICE);
	EXPECT_EQ(ATF_LCDWriteData(handle_, 'B'), BRT_ERROR_DEAD);
	uint8_t status = 0;
	EXPECT_EQ(ATF_LCDReadReg(handle_, &status), BRT_ERROR_DEAD);
	EXPECT_EQ(BRT_Close(handle_), BRT_ERROR_DEAD);
	handle_ = 0;
	EXPECT_EQ(BRT_Open(0), 0u); // unplugged: what it left behind is no board
}

TEST_F(BoardTest, StoppedBoardTimesOutOnceThenFailsAtOnce)
{
	Connect();
	board_->Suspend();
	// How long each call waits: bench/board_faults.
	EXPECT_EQ(ATF_LCDWriteData(handle_, 'A'), BRT_ERROR_TIMEOUT);
	EXPECT_EQ(ATF_LCDWriteData(handle_, 'B'), BRT_ERROR_DEAD);

	// Once it runs again, the dead handle's claim is gone and the board
	// can be opened afresh.
	board_->Resume();
	EXPECT_EQ(BRT_Close(handle_), BRT_ERROR_DEAD);
	handle_ = 0;
	for (int attempt = 0; attempt < 100 && handle_ == 0; ++attempt) {
		handle_ = BRT_Open(0);
		if (handle_ == 0)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	EXPECT_NE(handle_, 0u);
}

// Hosts on many threads at once give up on a stopped board; their
// connections and requests wait in its queue when it continues.
TEST_F(BoardTest, AStoppedBoardThatContinuesAfterManyHostsGaveUpTakesTheNextHost)
{
	for (const int threads : {40, 200}) {
		board_->Suspend();
		std::atomic<int> opened{0};
		std::vector<std::thread> hosts;
		for (int i = 0; i < threads; ++i)
			hosts.emplace_back([&] {
				if (BRT_HANDLE handle = BRT_Open(0)) {
					++opened;
					BRT_Close(handle);
				}
			});
		for (std::thread &host : hosts)
			host.join();
		board_->Resume();
		EXPECT_EQ(opened, 0) << threads << " threads";
		ExpectTheBoardAnswers(*board_, ("after " + std::to_string(threads) + " hosts gave up").c_str());
	}
}

TEST_F(BoardTest, BoardIsHeldByOneHostAtATimeAndAbsentBoardsGiveNone)
{
	handle_ = BRT_Open(0);
	ASSERT_NE(handle_, 0u);
	EXPECT_EQ(BRT_Open(0), 0u); // held
	EXPECT_EQ(BRT_Open(1), 0u); // no board 1 plugged in
	ASSERT_EQ(BRT_Close(handle_), BRT_SUCCESS);
	EXPECT_EQ(BRT_Close(handle_), BRT_ERROR_NOT_FOUND);
	handle_ = BRT_Open(0);
	EXPECT_NE(handle_, 0u);
}

TEST_F(BoardTest, DisplayKeptAfterHostExitsWithoutClosing)
{
	int code = -1;
	board_testing::RunAndCapture({board_testing::BesideThisProgram(LEAVING_HOST), "left behind"}, &code);
	ASSERT_EQ(code, 0);
	EXPECT_EQ(board_->Lines()[0], "left behind         ");

	// The board is free again, and a new host's close keeps the display too.
	handle_ = BRT_Open(0);
	ASSERT_NE(handle_, 0u);
	ASSERT_EQ(BRT_Close(handle_), BRT_SUCCESS);
	handle_ = 0;
	EXPECT_EQ(board_->Lines()[0], "left behind         ");
}

TEST_F(BoardTest, SecondBoardOfTheSameNumberIsRefusedAndTheFirstGoesOn)
{
	int code = -1;
	const std::string out = board_testing::RunAndCapture({VBoardExe(), "--board", "0"}, &code, true);
	EXPECT_EQ(code, 1);
	EXPECT_NE(out.find(board_->Address()), std::string::npos) << out;
	EXPECT_NE(out.find(board_platform::kBoardTakenWords), std::string::npos) << out;
	Connect();
	ASSERT_EQ(ATF_LCDPuts(handle_, "still mine"), BRT_SUCCESS);
	EXPECT_EQ(board_->Lines()[0], "still mine          ");
}

TEST_F(BoardTest, MalformedRequestDropsOnlyThatConnection)
{
	Connect();
	const auto raw = board_os::ConnectLocal(board_->Address());
	ASSERT_TRUE(raw.Valid());
	const uint8_t garbage[] = {5, 0, 0, 0, 0xFF, 1, 2, 3, 4};
	const auto deadline = Clock::now() + std::chrono::seconds(2);
	ASSERT_EQ(board_os::SendAll(raw, garbage, sizeof garbage, deadline), board_os::IoStatus::Ok);
	char byte = 0;
	EXPECT_EQ(board_os::ReceiveExact(raw, &byte, 1, deadline), board_os::IoStatus::Closed); // the board hung up

	EXPECT_EQ(ATF_LCDPuts(handle_, "still here"), BRT_SUCCESS);
	EXPECT_EQ(board_->Lines()[0], "still here          ");
}

} // namespace
