// brantor-boards: the boards as the board library sees them.
#include <cstring>
#include <iostream>

#include "board_state.h"
#include "listing.h"
#include "project_version.h"

namespace {

// Printed to standard output for --help, but to standard error after an unknown argument.
constexpr const char kUsage[] = "usage: brantor-boards [--check]\n"
                                "Lists the boards of the boards file as the board library sees them: number,\n"
                                "kind, device and whether it is there and free, or what is wrong.\n"
                                "  --check    print only what is wrong; exit 1 when the file has a bad line\n"
                                "  --help     this text\n"
                                "  --version  the version\n";

} // namespace

int main(int argc, char **argv)
{
	bool check = false;
	// Arguments are taken in order and the first one that ends the program wins: after --help
	// nothing further is looked at.
	for (int i = 1; i < argc; ++i) {
		if (std::strcmp(argv[i], "--check") == 0) {
			check = true;
		} else if (std::strcmp(argv[i], "--help") == 0) {
			std::cout << kUsage;
			return 0;
		} else if (std::strcmp(argv[i], "--version") == 0) {
			std::cout << "brantor-boards " << PROJECT_VERSION_TEXT << "\n";
			return 0;
		} else {
			std::cerr << "brantor-boards: unknown argument '" << argv[i] << "'\n" << kUsage;
			return 2;
		}
	}
	// The same list serves the search and the listing, so the places named when no file is found
	// are those searched.
	const auto places = boards::SearchOrder();
	const boards::FoundFile found = boards::LoadBoardsFile(places);
	const bool good = brantor_boards::PrintListing(found, places, brantor_boards::StateOf, brantor_boards::RunningVirtualBoards(),
	                                               check, std::cout);
	// Without --check a bad or unreadable file still exits 0; status 2 is kept for wrong
	// arguments.
	return check && !good ? 1 : 0;
}
