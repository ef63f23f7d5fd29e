// What the shared scenarios do the Windows way.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "program.h"

namespace scenario_platform {

// Orbelin.exe with its DLLs alone in `bin`, so that the module search finds
// only what a test puts there; the program's path.
inline std::string IsolateOrbelin(const std::filesystem::path &built, const std::filesystem::path &bin, scenarios::Environment &)
{
	for (const char *file : {"Orbelin.exe", "Quasel.dll", "Brantor.dll"})
		std::filesystem::copy_file(built / file, bin / file);
	return (bin / "Orbelin.exe").string();
}

// No way to start the clock at a fixed time here: the clock as it is.
inline scenarios::Environment FixedClock() { return {}; }
inline const std::string kFixedClockStart;

// From the 表示 button: back into the edit box, where Enter presses the
// default button 終了 (the dialog manager's rule).
inline const std::vector<std::string> kEndFromShowButton = {"shift+Tab", "Return"};

// In the open system menu Wine puts its own About entry, with the same
// access key, ahead of ours: ours is the menu's last entry.
inline const std::vector<std::string> kChooseAbout = {"Up", "Return"};

// Files have no mode bits here (under Wine their Unix mode does not keep
// the owner out).
inline constexpr bool kModeBitsKeepOwnerOut = false;

} // namespace scenario_platform
