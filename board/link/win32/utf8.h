// UTF-8 and the UTF-16 of the wide Windows functions. Names of pipes,
// users and objects are kept as UTF-8 and widened only at the call.
#pragma once

#include <string>

namespace board_os {

// Empty for empty or malformed input.
std::wstring Widen(const std::string &utf8);
std::string Narrow(const std::wstring &utf16);

} // namespace board_os
