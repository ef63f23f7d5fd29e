/*
 * Picks the focused push button, or else the dialog's default button.
 */
#include "qt/default_button.h"

namespace afx_detail {

CWnd *DefaultLookButton(CWnd *focused, bool focusedIsPushButton, CWnd *defaultButton)
{
	return focused && focusedIsPushButton ? focused : defaultButton;
}

} // namespace afx_detail
