// CMenu: a window's system menu (the only menu this library offers).
#ifndef AFX_MENU_H
#define AFX_MENU_H

#include <vector>

#include "afx/string.h"
#include "afx/types.h"

class CMenu {
public:
    struct Item {
        UINT nFlags;      // MF_STRING / MF_SEPARATOR, MF_GRAYED
        UINT_PTR nID;
        CString text;     // code page 932; '&' marks the access key
    };

    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Appends an item: MF_SEPARATOR, or MF_STRING with command nIDNewItem and
    // text lpszNewItem (code page 932). FALSE for a string item without text.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    UINT GetMenuItemCount() const;
    // Command of the item at nPos; 0 for a separator, (UINT)-1 if out of range.
    UINT GetMenuItemID(int nPos) const;
    // Text of item nIDItem (MF_BYCOMMAND or MF_BYPOSITION); its length, 0 if none.
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // Sets MF_ENABLED / MF_GRAYED on an item; the previous state or (UINT)-1.
    UINT EnableMenuItem(UINT nIDItem, UINT nEnable);
    HMENU GetSafeHmenu() const;

    // The platform's menu, where the platform draws menus itself.
    HMENU m_hMenu = nullptr;

    const std::vector<Item>& Items() const { return m_items; }
    void RemoveAll() { m_items.clear(); }

private:
    Item* FindItem(UINT nIDItem, UINT nFlags);
    const Item* FindItem(UINT nIDItem, UINT nFlags) const;

    std::vector<Item> m_items;
};

#endif
