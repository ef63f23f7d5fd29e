// Test seam of the dialog class library: run dialogs in-process, answer and
// record message boxes without blocking, drive dialogs with keys and clicks,
// fire timers, look at the system menu and at what was painted.
// Link Ui::Testing. No toolkit types appear here, and a test written on it
// runs on both platforms: on Linux headless (Qt's offscreen platform), on
// Windows on the platform's own dialog manager (under Wine, on its display).
// What only the Linux backend can tell is marked "Linux only".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "afx.h"

#ifndef _WIN32
// Virtual-key codes for Key(), named as the Windows headers name them (there
// they come from <windows.h>).
enum VirtualKey : UINT {
	VK_BACK = 0x08,
	VK_TAB = 0x09,
	VK_RETURN = 0x0D,
	VK_ESCAPE = 0x1B,
	VK_SPACE = 0x20,
	VK_LEFT = 0x25,
	VK_RIGHT = 0x27,
	VK_F4 = 0x73,
	// 'A'..'Z' and '0'..'9' are their ASCII codes.
};
#endif

namespace afxtest {
enum Modifier : UINT { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

struct MessageBoxRecord {
	std::string text;                 // UTF-8
	std::string caption;              // UTF-8
	UINT type;                        // the MB_ flags as shown (icon included)
	UINT icon;                        // type & MB_ICONMASK
	std::vector<std::string> buttons; // e.g. {"OK"}
	std::string owner;                // caption (UTF-8) of the owner window, "" if none
};

struct MenuEntry {
	std::string text; // UTF-8, '&' kept
	UINT_PTR id;      // 0 for a separator
	bool separator;
	bool enabled;
};

struct TimerInfo {
	UINT_PTR id;
	UINT interval; // ms
	bool precise;  // runs without coarse-timer slack
};

struct BaseUnits {
	int x; // average width of the 52 Latin letters, pixels
	int y; // font height, pixels
};

// How a static text control lays out its text in its rectangle.
struct StaticTextLayout {
	std::string text;               // UTF-8, as shown ('&' marks taken out)
	CRect rect;                     // relative to the client area
	std::vector<std::string> lines; // the lines drawn, UTF-8
	int pixelSize;                  // of the font they are drawn in
	bool elided;                    // the last line ends in an ellipsis
};

struct DrawnIcon {
	int x, y;
	HICON icon;
};

// One per test (or fixture): toolkit application (on the offscreen platform),
// application title set, message boxes answered and recorded. Ends all of
// that again when destroyed. Sockets start unless SetSocketInitFails(true).
class Session {
public:
	Session();
	~Session();
	Session(const Session &) = delete;
	Session &operator=(const Session &) = delete;

	const std::vector<MessageBoxRecord> &MessageBoxes() const;
	void ClearMessageBoxes();
	// Called with each message box as it comes up (e.g. to note the order
	// of events); the box is answered with IDOK afterwards.
	void OnMessageBox(std::function<void(const MessageBoxRecord &)> observer);

	void SetSocketInitFails(bool fails);

	// Icons drawn through CDC::DrawIcon since the last clear.
	const std::vector<DrawnIcon> &DrawnIcons() const;
	void ClearDrawnIcons();
};

// Drives one dialog while it runs modally.
class Driver {
public:
	explicit Driver(CDialog &dialog) : m_dialog(dialog) {}
	CDialog &Dialog() { return m_dialog; }

	// A key press and release at the focused widget (or the open menu).
	void Key(UINT vk, UINT modifiers = kNone);
	// Types UTF-8 text into the focused widget, one character at a time.
	void Type(const char *utf8);
	// Pastes UTF-8 text into the focused widget through the clipboard.
	void Paste(const char *utf8);
	// Left click in the middle of control nID.
	void Click(int nID);
	// Right click on the dialog's background (opens the system menu). Linux only.
	void RightClickBackground();
	// Right click on control nID (an edit box opens its edit menu). Linux only.
	void RightClick(int nID);
	// The title bar's close button.
	void CloseButton();

	int FocusId() const; // id of the control with the focus; 0 if none
	// Ids of the push buttons drawn with the default frame (one at most).
	std::vector<int> DefaultLookIds() const;
	std::string Text(int nID) const; // UTF-8 text of control nID
	std::string SelectedText(int nID) const;
	bool IsVisible() const; // the dialog window is shown
	// Makes the client area w x h pixels (e.g. to check where an icon is drawn).
	void SetClientSize(int w, int h);
	// Control nID's geometry in pixels, relative to the client area.
	CRect ControlRect(int nID) const;

	// The installed font family the template's face resolved to (the name
	// the toolkit gives it in this locale). Linux only.
	std::string FontFamily() const;
	// The dialog base units of the template's font.
	BaseUnits DialogBaseUnits() const;
	// Every static text control, in template order. Linux only.
	std::vector<StaticTextLayout> StaticTexts() const;

	std::vector<TimerInfo> Timers() const;
	// Delivers one tick of running timer id (FALSE if it does not run).
	bool FireTimer(UINT_PTR id);

	// What the system menu shows when it opens.
	std::vector<MenuEntry> SystemMenu() const;
	bool SystemMenuOpen() const; // Linux only
	// Entries of whichever menu is open (ids are 0); empty if none. Linux only.
	std::vector<MenuEntry> OpenMenuEntries() const;

	// Lets queued events run (posted messages, menu commands).
	void ProcessEvents();
	// Runs the event loop (real timers tick) until done() or timeoutMs pass;
	// done()'s last value.
	bool RunEventsUntil(const std::function<bool()> &done, int timeoutMs);
	// Renders the dialog to a PNG file. Linux only.
	bool Screenshot(const std::string &path) const;

private:
	CDialog &m_dialog;
};

// Runs dialog.DoModal(); once the dialog is shown, script runs inside the
// modal loop. If the dialog still runs after the script, it is ended with
// IDCANCEL (and *stillOpen set). Returns DoModal's result.
INT_PTR RunModal(CDialog &dialog, const std::function<void(Driver &)> &script, bool *stillOpen = nullptr);

// Runs script once the next dialog built on template idTemplate is shown
// modally (e.g. an About box opened from a handler), inside its modal loop;
// a dialog still open afterwards is ended with IDCANCEL.
void WhenShown(UINT idTemplate, std::function<void(Driver &)> script);

// Replaces string id for the lifetime of the object (nullptr: removes it).
// Linux only (on Windows the strings are the executable's own).
class ScopedString {
public:
	ScopedString(UINT id, const char *utf8);
	~ScopedString();
	ScopedString(const ScopedString &) = delete;
	ScopedString &operator=(const ScopedString &) = delete;

private:
	UINT m_id;
	std::string m_saved;
	bool m_had;
};

} // namespace afxtest
