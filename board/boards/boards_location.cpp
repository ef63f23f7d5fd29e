/*
 * Walks the search places in order and stops at the first where something exists, usable or not. A
 * file that passes the ownership check is parsed; an empty one counts as read, with no boards.
 * Otherwise the result carries the reason.
 */
#include "boards_location.h"

#include <cstdint>

#include "link/bounded_file.h"

namespace boards {

FoundFile LoadBoardsFile(const std::vector<SearchPlace> &places)
{
	FoundFile found;
	for (const SearchPlace &place : places) {
		std::vector<uint8_t> text;
		const board_os::ReadResult read = board_os::ReadBoundedFile(place.path.c_str(), kMaxBoardsFileSize, text);
		// Unreadable can also mean a missing file, so FileIsThere decides: a file that exists but
		// can't be opened ends the search.
		if (read == board_os::ReadResult::Unreadable && !FileIsThere(place.path))
			continue; // no file here: look at the next place
		found.place = place;
		if (read == board_os::ReadResult::Ok || read == board_os::ReadResult::Empty) {
			if (std::string why = WhyUntrusted(place.path); !why.empty()) {
				found.state = FileState::Unreadable;
				found.why = std::move(why);
				return found;
			}
		}
		switch (read) {
		case board_os::ReadResult::Ok:
			found.state = FileState::Read;
			found.content = Parse(text);
			return found;
		case board_os::ReadResult::Empty: found.state = FileState::Read; return found;
		case board_os::ReadResult::IsDirectory: found.why = "it is a directory"; break;
		case board_os::ReadResult::TooBig: found.why = "it is larger than 64 KiB"; break;
		case board_os::ReadResult::Unreadable: found.why = "it cannot be read (no permission, or not a regular file)"; break;
		}
		found.state = FileState::Unreadable;
		return found;
	}
	// Nothing found, or no places given: state stays None.
	return found;
}

} // namespace boards
