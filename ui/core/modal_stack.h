// The dialogs running modally right now, innermost last; message boxes are
// owned by the innermost visible one.
#pragma once

class CWnd;

namespace afx_detail {

void PushModal(CWnd *wnd);
void PopModal(CWnd *wnd);
// The window a new message box or dialog belongs to, or nullptr.
CWnd *ActiveOwnerWindow();
// True while wnd runs modally with another modal dialog above it: like a
// disabled owner, it takes no input until that dialog ends.
bool IsBelowModal(const CWnd *wnd);

} // namespace afx_detail
