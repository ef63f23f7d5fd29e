// What the driver does the same way on every platform: through the
// library's own API.
#include "afxtest.h"

namespace afxtest {

// As the program reads it: code-page bytes (a character the code page lacks
// is '?'), shown as UTF-8.
std::string Driver::Text(int nID) const
{
	CWnd *control = m_dialog.GetDlgItem(nID);
	if (!control)
		return "";
	CString text;
	control->GetWindowText(text);
	return text.ToUtf8();
}

} // namespace afxtest
