// CMenu: a window's system menu (the only menu this library offers).
#pragma once

#include "afx/string.h"
#include "afx/types.h"

class CMenu {
public:
	CMenu() = default;
	CMenu(const CMenu &) = delete;
	CMenu &operator=(const CMenu &) = delete;

	// Appends an item: MF_SEPARATOR, or MF_STRING with command nIDNewItem and
	// text lpszNewItem (code page 932). FALSE for a string item without text.
	BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
	UINT GetMenuItemCount() const;
	// Command of the item at nPos; 0 for a separator, (UINT)-1 if out of range.
	UINT GetMenuItemID(int nPos) const;
	// Text of item nIDItem (MF_BYCOMMAND or MF_BYPOSITION); its length, 0 if none.
	int GetMenuString(UINT nIDItem, CString &rString, UINT nFlags) const;
	// Sets MF_ENABLED / MF_GRAYED on an item; the previous state or (UINT)-1.
	UINT EnableMenuItem(UINT nIDItem, UINT nEnable);
	HMENU GetSafeHmenu() const { return m_hMenu; }

	// The menu as the platform keeps it, owned by its window; nullptr: none
	// (then nothing can be appended).
	HMENU m_hMenu = nullptr;
};
