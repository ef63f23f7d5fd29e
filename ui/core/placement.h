// Where a dialog opens that its template does not show at once and whose
// initialisation left it where it was: centred over its owner (or the
// screen), moved inside the work area. Both backends place dialogs so.
#ifndef UI_CORE_PLACEMENT_H
#define UI_CORE_PLACEMENT_H

#include "afx/types.h"

namespace afx_detail {

// Top-left corner of a width x height window centred over owner and kept
// inside workArea (its top-left corner wins when the window is larger).
POINT CenteredOver(const RECT& owner, LONG width, LONG height, const RECT& workArea);

}  // namespace afx_detail

#endif
