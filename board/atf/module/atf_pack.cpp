// atf_pack SOURCE OUTPUT: turns a readable module source into a module file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "module_format.h"
#include "module_source.h"

// Text goes from the source file through ParseModuleSource and Encode to the output file. The exit
// status is 2 for wrong usage and 1 for a failure.
int main(int argc, char **argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: atf_pack SOURCE OUTPUT\n");
		return 2;
	}
	std::ifstream in(argv[1], std::ios::binary);
	if (!in) {
		std::fprintf(stderr, "atf_pack: cannot read %s\n", argv[1]);
		return 1;
	}
	std::ostringstream text;
	text << in.rdbuf();

	atf::ModuleImage image;
	std::string error;
	if (!atf::ParseModuleSource(text.str(), image, error)) {
		std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
		return 1;
	}
	const std::vector<uint8_t> file = atf::Encode(image);
	atf::ModuleImage check;
	// ParseModuleSource does not check the board's limits, so the encoded bytes go through Decode
	// here, before the output file is opened and truncated.
	if (atf::Decode(file, check) != atf::DecodeError::None) {
		std::fprintf(stderr, "%s: the module exceeds what a board accepts\n", argv[1]);
		return 1;
	}
	std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char *>(file.data()), static_cast<std::streamsize>(file.size()));
	// A failed open or write leaves the stream in a failed state, so this one test covers both.
	if (!out.flush()) {
		std::fprintf(stderr, "atf_pack: cannot write %s\n", argv[2]);
		return 1;
	}
	return 0;
}
