// What each platform gives the shared application code: one hook per
// service, implemented once in each backend.
#pragma once

#include <memory>
#include <string>

#include "afx/types.h"

class CDialog;
class CWnd;

namespace afx_detail {

// File name of the running executable without its directory (from argv0
// when the platform can't tell), in the ANSI code page.
std::string ExecutableFileName(const char *argv0);

// String nID of the program's string table in the ANSI code page; false if
// there is none.
bool LoadResourceString(unsigned nID, std::string &text);

// Starts what the platform needs before any window exists (the toolkit's
// application object); it lasts as long as the returned object. argc must
// outlive it.
std::shared_ptr<void> StartToolkit(int &argc, char **argv);

// The platform's modal message box owned by owner (nullptr: none); text and
// caption in the ANSI code page, type with its icon. The button chosen.
int ShowPlatformMessageBox(CWnd *owner, LPCTSTR text, LPCTSTR caption, UINT type);

// Ends the modal loop dialog runs, if one runs, with result.
void ExitModalLoop(CDialog &dialog, int result);

} // namespace afx_detail
