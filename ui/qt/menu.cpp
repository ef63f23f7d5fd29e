// CMenu over the items its window keeps (qt/menu.h).
#include "qt/menu.h"

#include "afx/menu.h"

namespace {

using afx_detail::MenuItem;

// The result points into items, so appending to the menu may invalidate it.
const MenuItem *FindItem(const HMENU__ *menu, UINT nIDItem, UINT nFlags)
{
	if (!menu)
		return nullptr;
	const auto &items = menu->items;
	// Separators count as positions but are skipped in the search by id, where their stored 0
	// could otherwise match.
	if (nFlags & MF_BYPOSITION)
		return nIDItem < items.size() ? &items[nIDItem] : nullptr;
	for (const MenuItem &item : items) {
		if (!(item.nFlags & MF_SEPARATOR) && item.nID == nIDItem)
			return &item;
	}
	return nullptr;
}

} // namespace

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
	if (!m_hMenu)
		return FALSE;
	if (nFlags & MF_SEPARATOR) {
		m_hMenu->items.push_back({nFlags, 0, CString()});
		return TRUE;
	}
	if (!lpszNewItem)
		return FALSE;
	m_hMenu->items.push_back({nFlags, nIDNewItem, CString(lpszNewItem)});
	return TRUE;
}

UINT CMenu::GetMenuItemCount() const { return m_hMenu ? static_cast<UINT>(m_hMenu->items.size()) : 0; }

// Gives 0 for a separator, the id AppendMenu stores for it, and (UINT)-1 for a position out of
// range.
UINT CMenu::GetMenuItemID(int nPos) const
{
	if (nPos < 0 || static_cast<UINT>(nPos) >= GetMenuItemCount())
		return static_cast<UINT>(-1);
	return static_cast<UINT>(m_hMenu->items[static_cast<size_t>(nPos)].nID);
}

int CMenu::GetMenuString(UINT nIDItem, CString &rString, UINT nFlags) const
{
	const MenuItem *item = FindItem(m_hMenu, nIDItem, nFlags);
	rString = item ? item->text : CString();
	return rString.GetLength();
}

UINT CMenu::EnableMenuItem(UINT nIDItem, UINT nEnable)
{
	// nEnable serves twice: its MF_BYPOSITION bit chooses the lookup, and its MF_GRAYED and
	// MF_DISABLED bits become the new state. Passing neither of those two enables the item.
	auto *item = const_cast<MenuItem *>(FindItem(m_hMenu, nIDItem, nEnable));
	if (!item)
		return static_cast<UINT>(-1);
	const UINT previous = item->nFlags & (MF_GRAYED | MF_DISABLED);
	item->nFlags = (item->nFlags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
	return previous;
}
