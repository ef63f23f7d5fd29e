// A single-line edit (EDITTEXT) with its byte limit (qt/edit_validator.h)
// and the platform's edit menu.
#pragma once

#include "afx_resources.h"
#include "qt/window.h"

namespace afx_detail {

class EditValidator;

class EditControl : public Window {
public:
	EditControl(CWnd &wnd, const afxres::Control &c, DialogWindow &dialog);

	void SetText(LPCTSTR text) override;
	CString Text() const override;
	// EM_LIMITTEXT (bytes), EM_SETSEL (characters; (0, -1) all, -1 none).
	LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
	EditValidator *m_validator;
};

} // namespace afx_detail
