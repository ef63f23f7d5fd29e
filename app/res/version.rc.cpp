// Version information of the program, in a section of its own so that tools
// read it from the binary: readelf -p .rsrc.version Orbelin
// Language 0x0411 (Japanese); the strings are UTF-8.
#include "project_version.h"

namespace {

[[gnu::section(".rsrc.version"), gnu::used]] const char kVersionInfo[] =
    "Language=0411\n"
    "FileVersion=" PROJECT_VERSION_COMMAS "\n"
    "ProductVersion=" PROJECT_VERSION_COMMAS "\n"
    "CompanyName=\n"
    "FileDescription=Orbelin MFC ｱﾌﾟﾘｹｰｼｮﾝ\n"
    "InternalName=Orbelin\n"
    "LegalCopyright=Copyright (C) 2026 the Orbelin developers\n"
    "LegalTrademarks=\n"
    "OriginalFilename=Orbelin.EXE\n"
    "ProductName=Orbelin ｱﾌﾟﾘｹｰｼｮﾝ\n";

} // namespace
