// Finds and loads vboard's drawing module (drawing/drawing_module.h) the
// first time a picture or the window is asked for. The module is looked for
// only at its place relative to vboard's own file (the build tree and an
// install lay them out alike), never through a search path or the current
// directory.
#pragma once

#include <string>

#include "drawing/drawing_module.h"

namespace vboard {

// The module, loaded on the first call (from any thread) and kept until
// the process ends; null with `error` set when it cannot be loaded.
const vboard_drawing::Module *Drawing(std::string &error);

} // namespace vboard
