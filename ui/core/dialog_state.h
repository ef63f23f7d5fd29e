// The bookkeeping of EndDialog that every backend's DoModal reads: whether
// the dialog was ended (also from within OnInitDialog) and with what, and
// who owns a dialog about to open.
#pragma once

class CDialog;
class CWnd;

namespace afx_detail {

// Clears the state before the dialog runs.
void BeginModalState(CDialog &dialog);
bool HasEnded(const CDialog &dialog);
// The value given to EndDialog (-1 before it was called).
int ModalResult(const CDialog &dialog);

// The explicit parent, else the main window unless that is this dialog,
// else the dialog running modally right now; nullptr when none has a window.
CWnd *OwnerOf(CDialog &dialog);

} // namespace afx_detail
