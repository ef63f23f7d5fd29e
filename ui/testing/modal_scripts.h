// Scripts waiting for a dialog to be shown modally.
#ifndef UI_TESTING_MODAL_SCRIPTS_H
#define UI_TESTING_MODAL_SCRIPTS_H

#include "afx/dialog.h"

namespace afxtest {

// Runs (and forgets) the first script waiting for dialog, if any.
void RunModalScript(CDialog& dialog);
void ClearModalScripts();

}  // namespace afxtest

#endif
