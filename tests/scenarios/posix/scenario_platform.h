// What the shared scenarios do the Linux way.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "program.h"

namespace scenario_platform {

// Orbelin alone in `bin` (its libraries in the `lib` beside it, where it
// looks for them) with a bare PATH, so that the module search finds only
// what a test puts into `bin`; the program's path.
inline std::string IsolateOrbelin(const std::filesystem::path &built, const std::filesystem::path &bin,
                                  scenarios::Environment &environment)
{
	namespace fs = std::filesystem;
	const fs::path lib = bin.parent_path() / "lib";
	fs::create_directories(lib);
	fs::copy_file(built / "Orbelin", bin / "Orbelin");
	for (const char *library : {"libQuasel.so.1", "libBrantor.so.1"})
		fs::copy_file(fs::canonical(built / "../lib" / library), lib / library);
	environment.variables.push_back("PATH=/usr/bin:/bin");
	return (bin / "Orbelin").string();
}

// The clock started at a fixed time, and how line 1 then starts.
inline scenarios::Environment FixedClock()
{
	return {{"FAKETIME=@2027-02-01 09:05:03", "FAKETIME_DONT_FAKE_MONOTONIC=1",
	         "LD_PRELOAD=/usr/lib/" ORBELIN_MULTIARCH "/faketime/libfaketime.so.1"}};
}
inline const std::string kFixedClockStart = "02/01 09:05:";

// From the 表示 button, the keys that end Orbelin: back to 終了, which
// Enter presses.
inline const std::vector<std::string> kEndFromShowButton = {"shift+Tab", "shift+Tab", "Return"};

// In the open system menu, the keys that choose About: its access key.
inline const std::vector<std::string> kChooseAbout = {"a"};

// A file of mode 000 is unreadable to its owner (the library refuses it
// even to root).
inline constexpr bool kModeBitsKeepOwnerOut = true;

} // namespace scenario_platform
