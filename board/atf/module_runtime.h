// The ATF module running on the board: it carries out the user commands
// against the display controller on its port, polling the busy flag before
// each access the way the firmware on a real board does.
//
// A command runs on the bus's own time: each access happens at the instant
// the firmware would make it (when BF goes 0, after a declared delay), all
// of them at once, from the instant the host handed the command over. The
// reply goes out at once and says when the last access is due; the host's
// call returns then, when the chip would have taken the last byte, and the
// controller is left busy with it exactly as the model says, without one
// sleep per byte and without the board waiting at all.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "display_port.h"
#include "hd44780/controller.h"
#include "module/module_image.h"

namespace atf {

// The board's time base for the module: the controller's instants come from
// it, and the module waits on it for a host that asks too early.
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
	SetPort = 1,
	ReadStatus = 2,
	ReadData = 3,
	WriteInstruction = 4,
	WriteData = 5,
	Init = 6,
	Puts = 7,
};

inline constexpr uint32_t kMaxPutsLength = 256;
// How long the module polls BF before it decides no display is there; the
// longest instruction takes 1.52 ms at 270 kHz.
inline constexpr hd44780::Duration kBusyWaitLimit = std::chrono::milliseconds(20);
// How far back a host's hand-over instant is believed: a request that waited
// longer than this for the board starts as if handed over this long ago.
inline constexpr hd44780::Duration kHandOverCredit = std::chrono::milliseconds(5);

class ModuleRuntime {
public:
	ModuleRuntime(ModuleImage image, DisplayPort &display, BusClock &clock);

	// Carries out one user command and returns at once; a BRT_* result code.
	// The command starts when the host handed it over (`handedOver`, within
	// kHandOverCredit of now; nothing: now) or when the previous command's
	// last access is done, whichever is later; its own last access is due at
	// CommandEnd(). A host that asks before its previous command's end waits
	// for it here, so the bus time never runs more than one command ahead of
	// the clock. Whoever looks at the controller before the end sees it as
	// of the command's end: every access made, BF as of the instant it looks.
	// Any command drops a byte fetched earlier and not read.
	int32_t UserCommand(uint32_t code, uint32_t param1, uint32_t param2, std::span<const uint8_t> data,
	                    std::optional<hd44780::Instant> handedOver = std::nullopt);
	// When the last command's last access is due.
	hd44780::Instant CommandEnd() const { return bus_; }

	// The byte the last read command fetched, taken once.
	std::optional<uint8_t> TakeFetched();

	const ModuleImage &Image() const { return image_; }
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

	ModuleImage image_;
	DisplayPort &display_;
	BusClock &clock_;
	uint32_t selectedPort_;
	std::optional<uint8_t> fetched_;
	// The instant of the command's next bus access.
	hd44780::Instant bus_{};
};

} // namespace atf
