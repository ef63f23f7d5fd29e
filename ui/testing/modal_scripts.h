// Scripts waiting for a dialog to be shown modally, and what the test seam
// needs of each platform.
#pragma once

#include <memory>

#include "afx/dialog.h"

namespace afxtest {

// Runs (and forgets) the first script waiting for dialog, if any.
void RunModalScript(CDialog &dialog);
void ClearModalScripts();

// Starts the toolkit for a session (on Linux the offscreen application,
// unless one runs already); it lasts as long as the returned object.
std::shared_ptr<void> StartSessionToolkit();

} // namespace afxtest
