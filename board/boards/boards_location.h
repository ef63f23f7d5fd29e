// Where the boards file is, and reading it: the first place of the
// platform's search order that has a file (BRANTOR_BOARDS, when set, is the
// only place looked at).
#pragma once

#include <string>
#include <vector>

#include "boards_file.h"

namespace boards {

// The places looked at, in order; a place is what the search order gives
// (empty entries left out).
struct SearchPlace {
	std::string path;
	std::string source; // how it was found: "BRANTOR_BOARDS", "XDG_CONFIG_HOME", ...
};
std::vector<SearchPlace> SearchOrder();
// Whether anything is at `path` (a file that cannot be read still is).
bool FileIsThere(const std::string &path);
// Why the file at `path` is not to be believed (it says which devices a
// program writes to): empty when it is this user's or root's and no one
// else may write it.
std::string WhyUntrusted(const std::string &path);

enum class FileState {
	None,       // no file anywhere: every board is virtual
	Read,       // read and parsed (it may still have bad lines)
	Unreadable, // a file is there but cannot be read: no board opens
};

struct FoundFile {
	FileState state = FileState::None;
	SearchPlace place;  // the file's place (Read, Unreadable)
	std::string why;    // Unreadable: why
	BoardsFile content; // Read
};

// The largest boards file read.
inline constexpr std::size_t kMaxBoardsFileSize = 64 * 1024;

// Finds and reads the boards file along `places`.
FoundFile LoadBoardsFile(const std::vector<SearchPlace> &places);
inline FoundFile LoadBoardsFile() { return LoadBoardsFile(SearchOrder()); }

} // namespace boards
