// The real Orbelin on a display of the test's own, watched from outside as
// a user sees it: its windows appearing, moving and going, what they show
// (read again on every paint), the keys pressed into them and the
// process's end. One interface; posix/ runs it on a private Xvfb, win32/ on
// the desktop the test runs on (under Wine, the prefix's display).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "program.h"

namespace scenarios {

// Long enough for anything a working program does on a busy machine; it
// only ends a test that hangs.
inline constexpr std::chrono::seconds kHungTest{30};

inline Clock::time_point HungTestDeadline() { return Clock::now() + kHungTest; }

using WindowId = uint32_t;

// What a window shows: 32-bit pixels, blue, green, red and one unused byte.
struct Picture {
	int width = 0;
	int height = 0;
	std::vector<uint8_t> pixels;

	bool operator==(const Picture &other) const
	{
		return width == other.width && height == other.height && pixels == other.pixels;
	}
	bool operator!=(const Picture &other) const { return !(*this == other); }
	// The brightness of a pixel, 0 (black) to 1 (white).
	double Brightness(int x, int y) const
	{
		const uint8_t *pixel = &pixels[static_cast<size_t>((y * width + x) * 4)];
		return (0.0722 * pixel[0] + 0.7152 * pixel[1] + 0.2126 * pixel[2]) / 255.0;
	}
};

// Where a window is on the screen, its frame included (on X without a
// window manager there is none: the client area).
struct Rectangle {
	int x = 0, y = 0, width = 0, height = 0;
	bool operator==(const Rectangle &o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

class OrbelinSession {
public:
	// A display of its own where the platform has one, and VBOARD_DIR =
	// `boardSet` for the programs.
	explicit OrbelinSession(const std::string &boardSet);
	~OrbelinSession(); // ends Orbelin if it still runs, then the display
	OrbelinSession(const OrbelinSession &) = delete;
	OrbelinSession &operator=(const OrbelinSession &) = delete;

	bool Ready() const;
	// The display, for the programs' environment ("DISPLAY=…"; empty on Windows).
	std::string DisplayVariable() const;

	// Gives every non-ASCII character of `text` a key of its own, so that
	// it can be typed into a program started after this (X; Windows types
	// characters as they are).
	void BindKeysFor(const std::string &text);

	// Starts Orbelin (`program`) from `directory`.
	bool Start(const std::string &program, const std::string &directory, const Environment &environment = {});
	bool Running();
	int WaitForExit(Clock::time_point deadline); // as Program::WaitForExit
	std::string Output() const;

	// Waits until a window titled `title` (any title when empty) that is
	// not one of `known` is mapped; 0 when none was before `deadline`.
	WindowId WaitForWindow(const std::string &title, Clock::time_point deadline, const std::vector<WindowId> &known = {});
	// The mapped windows titled `title` (all of them when empty).
	std::vector<WindowId> MappedWindows(const std::string &title = {});
	// Waits until `window` is unmapped or destroyed.
	bool WaitUntilGone(WindowId window, Clock::time_point deadline);
	Rectangle Geometry(WindowId window);
	// Waits until the window is where `wanted` says (programs may place a
	// window again after mapping it).
	bool WaitForGeometry(WindowId window, const Rectangle &wanted, Clock::time_point deadline);
	// Moves the window and waits until the server has moved it.
	bool Move(WindowId window, int x, int y);

	// Gives `window` the keyboard focus and presses `keys` (X key names,
	// "shift+Tab"), one after the other; or types `text`.
	void Press(WindowId window, const std::vector<std::string> &keys);
	void Type(WindowId window, const std::string &text);

	// What the window shows now.
	Picture PictureOf(WindowId window);
	// Reads the window's picture at once and again after every paint until
	// `wanted` holds for it; false when it did not before `deadline`.
	bool WaitForPicture(WindowId window, const std::function<bool(const Picture &)> &wanted, Clock::time_point deadline);

private:
	struct Platform;
	std::unique_ptr<Platform> platform_;
	std::unique_ptr<Program> program_;
};

} // namespace scenarios
