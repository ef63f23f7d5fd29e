/*
 * The menu is a list of items in memory, where separators take up positions too. Lookups by
 * position or by command id share FindItem, whose flags choose between the two.
 */
#include "afx/menu.h"

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    if (nFlags & MF_SEPARATOR) {
        // A separator drops the id and text passed in.
        m_items.push_back({nFlags, 0, CString()});
        return TRUE;
    }
    if (!lpszNewItem) return FALSE;
    m_items.push_back({nFlags, nIDNewItem, CString(lpszNewItem)});
    return TRUE;
}

UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(m_items.size()); }

UINT CMenu::GetMenuItemID(int nPos) const {
    if (nPos < 0 || static_cast<size_t>(nPos) >= m_items.size()) return static_cast<UINT>(-1);
    return static_cast<UINT>(m_items[static_cast<size_t>(nPos)].nID);
}

const CMenu::Item* CMenu::FindItem(UINT nIDItem, UINT nFlags) const {
    if (nFlags & MF_BYPOSITION) return nIDItem < m_items.size() ? &m_items[nIDItem] : nullptr;
    for (const Item& item : m_items) {
        // Separators are skipped, so searching for id 0 cannot hit one; a lookup by position can.
        if (!(item.nFlags & MF_SEPARATOR) && item.nID == nIDItem) return &item;
    }
    return nullptr;
}

CMenu::Item* CMenu::FindItem(UINT nIDItem, UINT nFlags) {
    return const_cast<Item*>(static_cast<const CMenu*>(this)->FindItem(nIDItem, nFlags));
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    const Item* item = FindItem(nIDItem, nFlags);
    rString = item ? item->text : CString();
    return rString.GetLength();
}

UINT CMenu::EnableMenuItem(UINT nIDItem, UINT nEnable) {
    // nEnable carries both the lookup mode and the new state.
    Item* item = FindItem(nIDItem, nEnable);
    if (!item) return static_cast<UINT>(-1);
    const UINT previous = item->nFlags & (MF_GRAYED | MF_DISABLED);
    // Enabling a grayed item with 0 clears both bits and returns MF_GRAYED.
    item->nFlags = (item->nFlags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

// The handle is this object's address, so it is valid only while the menu lives.
HMENU CMenu::GetSafeHmenu() const { return reinterpret_cast<HMENU>(const_cast<CMenu*>(this)); }
