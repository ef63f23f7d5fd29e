// The readable source of a module file, one directive per line:
//
//   # comment (also after a directive)
//   name Quasel
//   display-port 0
//   init delay 15000      wait 15000 microseconds
//   init write 0x30       write an instruction without polling BF
//   init command 0x38     wait for BF=0, then write an instruction
//
// Numbers are decimal or 0x-prefixed hexadecimal.
#pragma once

#include <string>
#include <string_view>

#include "module_image.h"

namespace atf {

// Parses `text`. On failure returns false and sets `error` to
// "line N: what is wrong".
bool ParseModuleSource(std::string_view text, ModuleImage &image, std::string &error);

} // namespace atf
