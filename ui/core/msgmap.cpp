/*
 * Searches the map GetMessageMap returns, then its base maps in turn; the first match wins, so an
 * earlier entry hides later ones.
 */
#include "afx/msgmap.h"

const AFX_MSGMAP *CCmdTarget::GetThisMessageMap()
{
	// The null handler ends the table and the null base getter ends the chain in FindMessageEntry.
	static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
	static const AFX_MSGMAP map = {nullptr, &entries[0]};
	return &map;
}

const AFX_MSGMAP *CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY *CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const
{
	const bool command = nMessage == WM_COMMAND;
	for (const AFX_MSGMAP *map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
		for (const AFX_MSGMAP_ENTRY *e = map->lpEntries; e->pfn; ++e) {
			if (e->nMessage != nMessage)
				continue;
			// Code and ID count only for WM_COMMAND; other messages match by number alone.
			if (!command || (e->nCode == nCode && e->nID == nID))
				return e;
		}
	}
	return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode)
{
	const AFX_MSGMAP_ENTRY *entry = FindMessageEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
	if (!entry)
		return FALSE;
	entry->pfn(this, MAKEWPARAM(nID, nCode), 0);
	return TRUE;
}
