// The ATF module running on the board: it carries out the user commands
// against the display controller on its port, polling the busy flag before
// each access the way the firmware on a real board does.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "hd44780/controller.h"
#include "module/module_image.h"

namespace vboard {

// The board's time base for the module: the controller's instants come from
// it, and the module sleeps on it while it waits.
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

	// Carries out one user command; a BRT_* result code. Any command drops
	// a byte fetched earlier and not read.
	int32_t UserCommand(uint32_t code, uint32_t param1, uint32_t param2, std::span<const uint8_t> data);

	// The byte the last read command fetched, taken once.
	std::optional<uint8_t> TakeFetched();

	const atf::ModuleImage &Image() const { return image_; }
	uint32_t SelectedPort() const { return selectedPort_; }
	bool HasFetched() const { return fetched_.has_value(); }

private:
	bool DisplaySelected() const { return selectedPort_ == image_.displayPort; }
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
};

} // namespace vboard
