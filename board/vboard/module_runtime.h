// The ATF module running on the board: it carries out the user commands
// against the display controller on its port, polling the busy flag before
// each access the way the firmware on a real board does.
//
// A command runs on the bus's own time: each access happens at the instant
// the firmware would make it (when BF goes 0, after a declared delay), all
// of them at once, and the command then waits, once, until its last access
// is due on the board's clock. So the host gets its reply when the chip
// would have taken the last byte, and the controller is left busy with it
// exactly as the model says, without one sleep per byte.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "hd44780/controller.h"
#include "module/module_image.h"

namespace vboard {

// The board's time base for the module: the controller's instants come from
// it, and the module waits on it for a command's last access to be due.
class BusClock {
public:
	virtual ~BusClock() = default;
	virtual hd44780::Instant Now() = 0;
	virtual void SleepUntil(hd44780::Instant when) = 0;
};

// The monotonic clock of the process.
class SteadyBusClock final : public BusClock {
public:
	hd44780::Instant Now() override;
	void SleepUntil(hd44780::Instant when) override;
};

// User command codes the module knows.
enum class UserCode : uint32_t {
	SetPort = 1, ReadStatus = 2, ReadData = 3, WriteInstruction = 4,
	WriteData = 5, Init = 6, Puts = 7,
};

inline constexpr uint32_t kMaxPutsLength = 256;
// How long the module polls BF before it decides no display is there; the
// longest instruction takes 1.52 ms at 270 kHz.
inline constexpr hd44780::Duration kBusyWaitLimit = std::chrono::milliseconds(20);

class ModuleRuntime {
public:
	ModuleRuntime(atf::ModuleImage image, hd44780::Controller &display, BusClock &clock);

	// Carries out one user command and returns when its last access is due;
	// a BRT_* result code. Any command drops a byte fetched earlier and not
	// read. Whoever looks at the controller during the wait (the board
	// serves one request at a time, so no host can) sees it as of the
	// command's end: every access made, BF as of the instant it looks.
	int32_t UserCommand(uint32_t code, uint32_t param1, uint32_t param2, std::span<const uint8_t> data);

	// The byte the last read command fetched, taken once.
	std::optional<uint8_t> TakeFetched();

	const atf::ModuleImage &Image() const { return image_; }
	uint32_t SelectedPort() const { return selectedPort_; }
	bool HasFetched() const { return fetched_.has_value(); }

private:
	bool DisplaySelected() const { return selectedPort_ == image_.displayPort; }
	// Makes the command's accesses on the bus time, from bus_ on.
	int32_t Execute(uint32_t code, uint32_t param1, uint32_t param2, std::span<const uint8_t> data);
	// Moves the bus time on to when BF reads 0; false when it stays 1 past
	// the poll limit (the bus time is then at the limit).
	bool WaitReady();
	int32_t Write(hd44780::Register rs, uint8_t byte);
	int32_t Fetch(hd44780::Register rs);
	int32_t PlayInit();
	int32_t Puts(uint32_t length, std::span<const uint8_t> data);

	atf::ModuleImage image_;
	hd44780::Controller &display_;
	BusClock &clock_;
	uint32_t selectedPort_;
	std::optional<uint8_t> fetched_;
	// The instant of the command's next bus access.
	hd44780::Instant bus_{};
};

} // namespace vboard
