// A push button (PUSHBUTTON, DEFPUSHBUTTON): a click is the BN_CLICKED
// command to its dialog, unless a modal dialog runs above that one.
#pragma once

#include "afx_resources.h"
#include "qt/window.h"

namespace afx_detail {

class PushButton : public Window {
public:
	PushButton(CWnd &wnd, const afxres::Control &c, DialogWindow &dialog);

	bool IsPushButton() const override { return true; }
	void SetText(LPCTSTR text) override;
	CString Text() const override;
	LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

} // namespace afx_detail
