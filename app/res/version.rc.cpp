// Version information of the program, in a section of its own so that tools
// read it from the binary: readelf -p .rsrc.version Orbelin
// Language 0x0411 (Japanese); the strings are UTF-8.
#define VERSION_TEXT(a, b, c, d) #a ", " #b ", " #c ", " #d
#define VERSION_STRING(a, b, c, d) VERSION_TEXT(a, b, c, d)
#define ORBELIN_VERSION_STRING \
	VERSION_STRING(ORBELIN_VERSION_MAJOR, ORBELIN_VERSION_MINOR, ORBELIN_VERSION_PATCH, ORBELIN_VERSION_TWEAK)

namespace {

[[gnu::section(".rsrc.version"), gnu::used]] const char kVersionInfo[] =
    "Language=0411\n"
    "FileVersion=" ORBELIN_VERSION_STRING "\n"
    "ProductVersion=" ORBELIN_VERSION_STRING "\n"
    "CompanyName=\n"
    "FileDescription=Orbelin MFC ｱﾌﾟﾘｹｰｼｮﾝ\n"
    "InternalName=Orbelin\n"
    "LegalCopyright=Copyright (C) 2026 the Orbelin developers\n"
    "LegalTrademarks=\n"
    "OriginalFilename=Orbelin.EXE\n"
    "ProductName=Orbelin ｱﾌﾟﾘｹｰｼｮﾝ\n";

} // namespace
