// The dialog class library: the application model the program is written in
// (application object, dialogs from templates, message maps, data exchange,
// message boxes, timers, system menu, icons, code-page 932 strings).
#pragma once

#include "afx/types.h"
#include "afx/string.h"
#include "afx/msgmap.h"
#include "afx/rect.h"
#include "afx/menu.h"
#include "afx/dc.h"
#include "afx/wnd.h"
#include "afx/dialog.h"
#include "afx/winapp.h"
