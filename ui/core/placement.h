// Where a dialog opens. A dialog whose template is not initially visible
// (WS_VISIBLE clear) and that OnInitDialog did not move opens centred over
// its owner's window, or over the work area when it has no owner or the
// owner is hidden or minimised, and is then moved inside the work area if
// it sticks out. Any other dialog opens where its template, or
// OnInitDialog, put it. Every backend places its dialogs by these two
// functions, as the platform's class library does.
#pragma once

#include "afx/types.h"

namespace afx_detail {

// Whether a dialog built on a template with templateStyle is centred before
// it is first shown.
bool OpensCentred(DWORD templateStyle, bool movedDuringInit);

// window: the dialog's window rectangle (frame included); owner: the owner's
// window rectangle, nullptr to centre over the work area; workArea: the
// screen's area for windows. Returns window moved to its centred place
// (halves rounded toward zero), kept inside workArea; a window larger than
// workArea keeps its top left corner at workArea's.
RECT CentredWindowRect(const RECT &window, const RECT *owner, const RECT &workArea);

} // namespace afx_detail
