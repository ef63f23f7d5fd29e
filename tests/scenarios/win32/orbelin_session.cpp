// Orbelin on the display of the Wine prefix (or the Windows desktop),
// watched through user32: its top-level windows, their rectangles and what
// the screen shows of them. Another process's windows send no events here,
// so each wait asks again every few milliseconds until its deadline. Keys
// and text go in through SendInput to the window made the foreground one.
#include "orbelin_session.h"

#include <algorithm>
#include <thread>
#include <windows.h>

#include "wide.h"

namespace scenarios {
namespace {

HWND Handle(WindowId window) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(window)); }
WindowId Id(HWND window) { return static_cast<WindowId>(reinterpret_cast<uintptr_t>(window)); }

void Breathe() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

std::string Title(HWND window)
{
	// Room for 255 units and the terminator; a longer title is cut. A window without a title, or
	// one already gone, gives an empty string.
	wchar_t text[256] = {};
	const int n = ::GetWindowTextW(window, text, 256);
	return Narrow(std::wstring(text, static_cast<size_t>(n)));
}

// Returning TRUE keeps the enumeration going. Hidden windows are left out here, so WaitForWindow
// and MappedWindows need no check of their own.
BOOL CALLBACK CollectVisible(HWND window, LPARAM found)
{
	if (::IsWindowVisible(window))
		reinterpret_cast<std::vector<HWND> *>(found)->push_back(window);
	return TRUE;
}

std::vector<HWND> TopLevel()
{
	std::vector<HWND> windows;
	::EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&windows));
	return windows;
}

// "shift+Tab", "alt+space", "Return", "a": the virtual keys to hold and the one to press.
std::vector<WORD> Keys(const std::string &name)
{
	std::vector<WORD> keys;
	std::string rest = name;
	// Takes one modifier off the front per round. For "shift+Tab" the plus is at 5, VK_SHIFT is
	// stored and "Tab" remains for the table below. A plus at the very end does not split.
	for (size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size(); rest = rest.substr(plus + 1)) {
		const std::string modifier = rest.substr(0, plus);
		// Any modifier other than shift and alt is taken as control.
		keys.push_back(modifier == "shift" ? VK_SHIFT : modifier == "alt" ? VK_MENU : VK_CONTROL);
	}
	static const std::pair<const char *, WORD> kNamed[] = {{"Tab", VK_TAB},       {"Return", VK_RETURN}, {"space", VK_SPACE},
	                                                       {"Escape", VK_ESCAPE}, {"Up", VK_UP},         {"Down", VK_DOWN}};
	for (const auto &[key, code] : kNamed)
		if (rest == key)
			keys.push_back(code);
	// The virtual keys of letters and digits equal their upper-case ASCII codes, so "a" gives
	// 0x41.
	if (rest.size() == 1)
		keys.push_back(static_cast<WORD>(::toupper(static_cast<unsigned char>(rest[0]))));
	return keys;
}

// Inputs passed in one call are not interleaved with other keyboard or mouse input, so a key
// combination arrives whole.
void Send(std::vector<INPUT> inputs) { ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)); }

// With `unicode` set, the UTF-16 unit travels in the scan code field and the virtual key must be
// 0; `key` is then ignored.
INPUT Key(WORD key, bool up, WORD unicode = 0)
{
	INPUT input{};
	input.type = INPUT_KEYBOARD;
	input.ki.wVk = unicode ? 0 : key;
	input.ki.wScan = unicode;
	input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (unicode ? KEYEVENTF_UNICODE : 0);
	return input;
}

// Windows may refuse a change of the foreground window, so the request is repeated until it has
// taken effect or the deadline, fixed on entry, has passed.
bool Bring(HWND window)
{
	const auto deadline = HungTestDeadline();
	while (::GetForegroundWindow() != window && Clock::now() < deadline) {
		::SetForegroundWindow(window);
		Breathe();
	}
	return ::GetForegroundWindow() == window;
}

} // namespace

// Empty because every question is put to user32 afresh; it is defined so that the shared class has
// something to own.
struct OrbelinSession::Platform {};

// Set in the test's own environment, so it has to happen before Start for the program to inherit
// it.
OrbelinSession::OrbelinSession(const std::string &boardSet) : platform_(std::make_unique<Platform>())
{
	::SetEnvironmentVariableW(L"VBOARD_DIR", Widen(boardSet).c_str());
}

OrbelinSession::~OrbelinSession() { program_.reset(); }

// There is no display server to start or connect to here.
bool OrbelinSession::Ready() const { return true; }

std::string OrbelinSession::DisplayVariable() const { return {}; }

void OrbelinSession::BindKeysFor(const std::string &) {} // text goes in as characters

bool OrbelinSession::Start(const std::string &program, const std::string &directory, const Environment &environment)
{
	// Ends the previous program before the next one starts; the assignment alone would do it in
	// the other order.
	program_.reset();
	program_ = std::make_unique<Program>(std::vector<std::string>{program}, directory, environment);
	return program_->Started();
}

bool OrbelinSession::Running() { return program_ && program_->Running(); }

int OrbelinSession::WaitForExit(Clock::time_point deadline) { return program_ ? program_->WaitForExit(deadline) : -1; }

std::string OrbelinSession::Output() const { return program_ ? program_->Output() : std::string(); }

WindowId OrbelinSession::WaitForWindow(const std::string &title, Clock::time_point deadline, const std::vector<WindowId> &known)
{
	// The windows are looked through at least once, even when the deadline has already passed.
	do {
		for (HWND window : TopLevel())
			if (std::find(known.begin(), known.end(), Id(window)) == known.end() && (title.empty() || Title(window) == title))
				return Id(window);
		Breathe();
	} while (Clock::now() < deadline);
	return 0;
}

std::vector<WindowId> OrbelinSession::MappedWindows(const std::string &title)
{
	std::vector<WindowId> shown;
	for (HWND window : TopLevel())
		if (title.empty() || Title(window) == title)
			shown.push_back(Id(window));
	return shown;
}

bool OrbelinSession::WaitUntilGone(WindowId window, Clock::time_point deadline)
{
	// Hidden counts as gone, just like destroyed. The state is tested before the clock, so a
	// window already gone gives true even after the deadline.
	while (::IsWindow(Handle(window)) && ::IsWindowVisible(Handle(window))) {
		if (Clock::now() >= deadline)
			return false;
		Breathe();
	}
	return true;
}

Rectangle OrbelinSession::Geometry(WindowId window)
{
	// Screen coordinates of the whole window with its frame, whereas PictureOf takes the client
	// area alone. Right and bottom lie just outside, so left 100 and right 420 make a width of
	// 320.
	RECT r{};
	if (!::GetWindowRect(Handle(window), &r))
		return {};
	return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool OrbelinSession::WaitForGeometry(WindowId window, const Rectangle &wanted, Clock::time_point deadline)
{
	while (!(Geometry(window) == wanted)) {
		if (Clock::now() >= deadline)
			return false;
		Breathe();
	}
	return true;
}

bool OrbelinSession::Move(WindowId window, int x, int y)
{
	::SetWindowPos(Handle(window), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
	// The size is read back after the move so that the comparison turns on the position alone;
	// SWP_NOSIZE made the call above ignore its zero size.
	const Rectangle now = Geometry(window);
	return WaitForGeometry(window, {x, y, now.width, now.height}, HungTestDeadline());
}

void OrbelinSession::Press(WindowId window, const std::vector<std::string> &keys)
{
	Bring(Handle(window));
	for (const std::string &name : keys) {
		const std::vector<WORD> codes = Keys(name);
		std::vector<INPUT> inputs;
		for (WORD code : codes)
			inputs.push_back(Key(code, false));
		// Released in reverse order, so that the modifier is held throughout: for "shift+Tab"
		// shift down, Tab down, Tab up, shift up.
		for (auto code = codes.rbegin(); code != codes.rend(); ++code)
			inputs.push_back(Key(*code, true));
		Send(inputs);
	}
}

void OrbelinSession::Type(WindowId window, const std::string &text)
{
	Bring(Handle(window));
	// Goes by UTF-16 units, so a character beyond U+FFFF is sent as its two surrogates, one after
	// the other. No key of the keyboard layout is needed.
	for (wchar_t unit : Widen(text))
		Send({Key(0, false, unit), Key(0, true, unit)});
}

// What the screen shows of the window's client area.
Picture OrbelinSession::PictureOf(WindowId window)
{
	RECT client{};
	POINT origin{0, 0};
	if (!::GetClientRect(Handle(window), &client) || !::ClientToScreen(Handle(window), &origin))
		return {};
	// A client rectangle starts at 0,0, so right and bottom are its width and height. A minimized
	// window can have none, which ends in an empty Picture.
	Picture picture{client.right, client.bottom, {}};
	if (picture.width <= 0 || picture.height <= 0)
		return {};
	BITMAPINFO info{};
	// The negative height puts the top row first. At 32 bits a pixel the rows have no padding, so
	// 300 by 200 takes exactly 240000 bytes.
	info.bmiHeader = {sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
	// The DC of the whole screen is read, not the window's, so whatever covers the window appears
	// in the picture too.
	HDC screen = ::GetDC(nullptr);
	HDC memory = ::CreateCompatibleDC(screen);
	void *bits = nullptr;
	HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
	HGDIOBJ old = ::SelectObject(memory, bitmap);
	::BitBlt(memory, 0, 0, picture.width, picture.height, screen, origin.x, origin.y, SRCCOPY);
	::GdiFlush();
	const auto *data = static_cast<const uint8_t *>(bits);
	// Copied before the clean-up below, because `bits` belongs to the bitmap and goes with it. The
	// flush above makes sure that the batched blit has reached that memory.
	picture.pixels.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 4);
	::SelectObject(memory, old);
	::DeleteObject(bitmap);
	::DeleteDC(memory);
	::ReleaseDC(nullptr, screen);
	return picture;
}

bool OrbelinSession::WaitForPicture(WindowId window, const std::function<bool(const Picture &)> &wanted,
                                    Clock::time_point deadline)
{
	// The predicate runs at least once and gets an empty Picture when the window cannot be read,
	// so it must accept one.
	while (!wanted(PictureOf(window))) {
		if (Clock::now() >= deadline)
			return false;
		Breathe();
	}
	return true;
}

} // namespace scenarios
