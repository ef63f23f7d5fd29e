/*
 * Fills a system menu with its standard entries and turns the stored items into the list that is
 * shown. ResetSystemMenu drops whatever the menu holds, the program's own items included.
 * SystemMenuEntries only reads the menu and works out what is enabled from the style and state
 * passed in, so the stored flags need no update when the window changes.
 */
#include "qt/system_menu.h"

#include "afx/string.h"
#include "core/codepage.h"

namespace afx_detail {
namespace {

struct StandardEntry {
	UINT id;
	const char *text;
};

// The row with a null text is the separator; IsStandard skips it, so an item with id 0 is not
// taken for a standard one.
constexpr StandardEntry kStandard[] = {
    {SC_RESTORE, "元のサイズに戻す(&R)"}, {SC_MOVE, "移動(&M)"}, {SC_SIZE, "サイズ変更(&S)"},      {SC_MINIMIZE, "最小化(&N)"},
    {SC_MAXIMIZE, "最大化(&X)"},          {0, nullptr},          {SC_CLOSE, "閉じる(&C)\tAlt+F4"},
};

// A fixed-size dialog can be moved, minimised and closed; it is resized or
// maximised only with a sizing frame or a maximise box.
bool StandardEnabled(UINT_PTR id, DWORD style, bool minimized)
{
	switch (id) {
	case SC_RESTORE: return minimized;
	case SC_MOVE: return !minimized;
	case SC_SIZE: return !minimized && (style & WS_THICKFRAME);
	case SC_MINIMIZE: return !minimized;
	case SC_MAXIMIZE: return (style & WS_THICKFRAME) != 0;
	default: return true;
	}
}

bool IsStandard(UINT_PTR id)
{
	for (const auto &entry : kStandard) {
		if (entry.text && entry.id == id)
			return true;
	}
	return false;
}

} // namespace

void ResetSystemMenu(HMENU__ &menu)
{
	menu.items.clear();
	for (const auto &entry : kStandard) {
		if (entry.text)
			menu.items.push_back({MF_STRING, entry.id, CString::FromUtf8(entry.text)});
		else
			menu.items.push_back({MF_SEPARATOR, 0, CString()});
	}
}

std::vector<SystemMenuEntry> SystemMenuEntries(const HMENU__ &menu, DWORD style, bool minimized)
{
	std::vector<SystemMenuEntry> entries;
	for (const MenuItem &item : menu.items) {
		if (item.nFlags & MF_SEPARATOR) {
			entries.push_back({"", 0, true, true});
			continue;
		}
		bool enabled = !(item.nFlags & (MF_GRAYED | MF_DISABLED));
		// The window's state can only take away: an entry greyed by its flags stays greyed, and
		// the program's own entries follow their flags alone.
		if (IsStandard(item.nID))
			enabled = enabled && StandardEnabled(item.nID, style, minimized);
		entries.push_back({Cp932ToUtf8(static_cast<LPCTSTR>(item.text)), item.nID, false, enabled});
	}
	return entries;
}

} // namespace afx_detail
