// The controls of a dialog template, one class per kind: made from a table
// keyed by the template's class of control.
#pragma once

#include <memory>

#include "afx/wnd.h"
#include "afx_resources.h"

namespace afx_detail {

class DialogWindow;

// The control object GetDlgItem hands out (CButton, CEdit or CStatic), with
// its window made for control c of dialog's template.
std::unique_ptr<CWnd> CreateControl(const afxres::Control &c, DialogWindow &dialog);

} // namespace afx_detail
