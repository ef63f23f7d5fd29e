// What each platform gives the shared application code.
#ifndef UI_CORE_PLATFORM_H
#define UI_CORE_PLATFORM_H

#include <string>

namespace afx_detail {

// File name of the running executable without its directory (from argv0
// when the platform can't tell), in the ANSI code page.
std::string ExecutableFileName(const char* argv0);

// String nID of the program's string table in the ANSI code page; false if
// there is none.
bool LoadResourceString(unsigned nID, std::string& text);

}  // namespace afx_detail

#endif
