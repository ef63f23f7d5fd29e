// The window's system menu: the platform's standard entries, then the
// program's own, and which of them can be chosen in the window's state.
#pragma once

#include <string>
#include <vector>

#include "afx/types.h"
#include "qt/menu.h"

namespace afx_detail {

struct SystemMenuEntry {
	std::string text; // UTF-8; '&' marks the access key, '\t' precedes the shortcut
	UINT_PTR id;      // 0 for a separator
	bool separator;
	bool enabled;
};

// Resets menu to the standard entries.
void ResetSystemMenu(HMENU__ &menu);
// The entries as the menu shows them for a window with style in that state.
std::vector<SystemMenuEntry> SystemMenuEntries(const HMENU__ &menu, DWORD style, bool minimized);

} // namespace afx_detail
