// CMenu over a platform menu handle (a window's system menu).
#include "afx/menu.h"

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
	if (!m_hMenu)
		return FALSE;
	// Only a separator may come without text.
	if (!(nFlags & MF_SEPARATOR) && !lpszNewItem)
		return FALSE;
	return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

UINT CMenu::GetMenuItemCount() const
{
	// The platform reports failure as -1, which would turn into a huge unsigned count.
	const int count = m_hMenu ? ::GetMenuItemCount(m_hMenu) : 0;
	return count > 0 ? static_cast<UINT>(count) : 0;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
	if (!m_hMenu || nPos < 0 || static_cast<UINT>(nPos) >= GetMenuItemCount())
		return static_cast<UINT>(-1);
	return ::GetMenuItemID(m_hMenu, nPos);
}

int CMenu::GetMenuString(UINT nIDItem, CString &rString, UINT nFlags) const
{
	rString.Empty();
	if (!m_hMenu)
		return 0;
	// Room for 255 bytes of text and the terminating null; a longer item text is cut.
	char text[256] = {};
	const int length = ::GetMenuStringA(m_hMenu, nIDItem, text, sizeof text, nFlags);
	rString = CString(text, length > 0 ? length : 0);
	return rString.GetLength();
}

UINT CMenu::EnableMenuItem(UINT nIDItem, UINT nEnable)
{
	// The platform also answers -1 for an item that does not exist, so callers have one value to
	// test.
	return m_hMenu ? ::EnableMenuItem(m_hMenu, nIDItem, nEnable) : static_cast<UINT>(-1);
}
