// A static icon (SS_ICON): the icon resource at the system's icon size.
#pragma once

#include "afx_resources.h"
#include "qt/window.h"

namespace afx_detail {

class IconControl : public Window {
public:
	IconControl(CWnd &wnd, const afxres::Control &c, DialogWindow &dialog);

	bool TakesFocus() const override { return false; }
	// At the template's place, at the size of an icon.
	void Place(const QRect &rect) override;
};

} // namespace afx_detail
