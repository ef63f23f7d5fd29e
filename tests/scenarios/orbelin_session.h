// The real Orbelin on a display of the test's own, watched from outside as
// a user sees it: its windows appearing and going, what they show (read
// again on every paint), the keys pressed into them and the process's end.
// One interface; posix/ runs Orbelin on a private Xvfb.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scenarios {

using Clock = std::chrono::steady_clock;

// Long enough for anything a working program does on a busy machine; it
// only ends a test that hangs.
inline constexpr std::chrono::seconds kHungTest{30};

inline Clock::time_point HungTestDeadline() { return Clock::now() + kHungTest; }

using WindowId = uint32_t;
using Picture = std::vector<uint8_t>;

class OrbelinSession {
public:
	// A private display, and VBOARD_DIR = `boardSet` for the programs.
	explicit OrbelinSession(const std::string &boardSet);
	~OrbelinSession(); // ends Orbelin if it still runs, then the display
	OrbelinSession(const OrbelinSession &) = delete;
	OrbelinSession &operator=(const OrbelinSession &) = delete;

	bool Ready() const;

	// Starts `program` from `directory` with `environment` ("NAME=VALUE")
	// added to the test's own.
	bool Start(const std::string &program, const std::string &directory, const std::vector<std::string> &environment = {});
	bool Running();
	// Waits for the process to end: its exit code, 128 + the signal that
	// ended it, or -1 when it did not end before `deadline`.
	int WaitForExit(Clock::time_point deadline);
	// What it wrote to stdout and stderr.
	std::string Output() const;

	// Waits until a window titled `title`, other than `other`, is mapped;
	// 0 when none was before `deadline`.
	WindowId WaitForWindow(const std::string &title, Clock::time_point deadline, WindowId other = 0);
	// The number of mapped windows titled `title`.
	int MappedWindows(const std::string &title);
	// Waits until `window` is unmapped or destroyed.
	bool WaitUntilGone(WindowId window, Clock::time_point deadline);

	// Gives `window` the keyboard focus and presses `keys` (X key names,
	// "shift+Tab"), one after the other.
	void Press(WindowId window, const std::vector<std::string> &keys);

	// What the window shows now.
	Picture PictureOf(WindowId window);
	// Reads the window's picture at once and again after every paint until
	// `wanted` holds for it; false when it did not before `deadline`.
	bool WaitForPicture(WindowId window, const std::function<bool(const Picture &)> &wanted, Clock::time_point deadline);

private:
	struct Platform;
	std::unique_ptr<Platform> platform_;
};

} // namespace scenarios
