// A static text (LTEXT), drawn by qt/static_text.h. It keeps the template's
// text (UTF-8) until the program sets one (code page 932), converted when
// asked for.
#pragma once

#include <string>

#include "afx_resources.h"
#include "qt/window.h"

namespace afx_detail {

class TextControl : public Window {
public:
	TextControl(CWnd &wnd, const afxres::Control &c, DialogWindow &dialog);

	bool TakesFocus() const override { return false; }
	void SetText(LPCTSTR text) override;
	CString Text() const override;

private:
	std::string m_templateText;
	std::string m_text;
	bool m_hasText = false;
};

} // namespace afx_detail
