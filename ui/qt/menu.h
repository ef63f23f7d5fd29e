// What a menu handle stands for here: the menu's items, kept by the window
// the menu belongs to (CMenu works on them through m_hMenu).
#pragma once

#include <vector>

#include "afx/string.h"
#include "afx/types.h"

namespace afx_detail {

struct MenuItem {
	UINT nFlags; // MF_STRING / MF_SEPARATOR, MF_GRAYED
	UINT_PTR nID;
	CString text; // code page 932; '&' marks the access key
};

} // namespace afx_detail

struct HMENU__ {
	std::vector<afx_detail::MenuItem> items;
};
