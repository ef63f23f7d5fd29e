// Which push button of a dialog looks like the default one and takes Enter.
// The dialogs draw the default frame on exactly this button and press it
// with Enter, as the Windows dialog manager does: a push button that
// gets the focus takes the default look; when the focus goes to a control
// that is not a push button, the look goes back to the dialog's default
// button.
#pragma once

class CWnd;

namespace afx_detail {

// focused: the control with the focus (nullptr if none); focusedIsPushButton:
// whether that control is a push button; defaultButton: the dialog's default
// button (the template's default push button), nullptr if it has none.
// Returns the button with the default look, nullptr if none.
CWnd *DefaultLookButton(CWnd *focused, bool focusedIsPushButton, CWnd *defaultButton);

} // namespace afx_detail
