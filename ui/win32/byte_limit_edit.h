// The edit control's text limit in code-page bytes. The platform's edit
// control counts its limit in characters, also for ANSI windows under a
// double-byte code page, so that 20 full-width characters (40 bytes) would
// fit a limit of 20; the library counts bytes instead, for typing, pasting
// and every other way in, and never keeps half a double-byte character.
// Pasted text is kept up to its first line break.
#pragma once

#include "afx/types.h"

namespace afx_detail {

// Puts the byte limit in front of edit's own procedure; EM_LIMITTEXT and
// EM_SETLIMITTEXT then set it (0 = none).
void InstallByteLimit(HWND edit);

} // namespace afx_detail
