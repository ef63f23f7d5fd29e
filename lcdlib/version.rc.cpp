// Version information of the library, in a section of its own so that tools
// read it from the binary: readelf -p .rsrc.version libQuasel.so.1
// Language 0x0411 (Japanese); the strings are UTF-8.
#include "project_version.h"

namespace {

[[gnu::section(".rsrc.version"), gnu::used]] const char kVersionInfo[] =
    "Language=0411\n"
    "FileVersion=" PROJECT_VERSION_COMMAS "\n"
    "ProductVersion=" PROJECT_VERSION_COMMAS "\n"
    "FileDescription=Quasel DLL\n"
    "InternalName=Quasel\n"
    "OriginalFilename=Quasel.DLL\n"
    "ProductName=Quasel LCD command library\n";

} // namespace
