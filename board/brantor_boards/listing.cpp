/*
 * Writes what is known of the boards as text, one line per board or problem. PrintListing splits
 * first on how the search for the file ended: none found, found but unreadable, or read. Only a
 * read file has its entries worded by DescribeBoard and their states asked of the caller's
 * StateFinder. The search and the list of running boards are done before the call, so the text
 * depends on the arguments alone, apart from what the StateFinder looks up.
 */
#include "listing.h"

#include <cstdio>

#include "framing.h"

namespace brantor_boards {
namespace {

// At least two digits, so 7 gives 0x07. The buffer holds 0x, five digits and the end; snprintf
// cuts a longer value short.
std::string Hex(unsigned value)
{
	char text[8];
	std::snprintf(text, sizeof text, "0x%02x", value);
	return text;
}

// The running virtual boards the file leaves virtual.
void PrintRunning(const boards::BoardsFile *file, const std::vector<uint32_t> &running, std::ostream &out)
{
	// Without a file no board is named, so each running one is printed.
	for (const uint32_t number : running)
		if (!file || !file->Names(number))
			out << "board " << number << ": virtual (vboard --board " << number << "): there\n";
}

std::string Looked(const std::vector<boards::SearchPlace> &places)
{
	std::string text;
	for (const auto &place : places)
		text += (text.empty() ? "" : ", ") + place.path;
	return text;
}

} // namespace

std::string DescribeBoard(const boards::BoardEntry &entry)
{
	switch (entry.kind) {
	case boards::Kind::Virtual: return "virtual (vboard --board " + std::to_string(entry.number) + ")";
	case boards::Kind::Serial: {
		const framing::Framing *framing = framing::Find(entry.serial.framing);
		// Baud 0 in the entry means the framing's default rate; Find may give null, hence the
		// second test.
		const uint32_t baud = entry.serial.baud != 0 ? entry.serial.baud : framing ? framing->defaultBaud : 0;
		return "serial " + entry.serial.device + " (" + entry.serial.framing + ", " + std::to_string(baud) + " baud)";
	}
	case boards::Kind::I2c:
		return "i2c " + entry.i2c.device + " " + Hex(entry.i2c.address) + " (wiring " + entry.i2c.wiring +
		       (entry.i2c.rw ? ", rw" : ", RW tied low") + ")";
	}
	return {};
}

bool PrintListing(const boards::FoundFile &found, const std::vector<boards::SearchPlace> &places, const StateFinder &state,
                  const std::vector<uint32_t> &running, bool problemsOnly, std::ostream &out)
{
	switch (found.state) {
	case boards::FileState::None:
		if (!problemsOnly) {
			out << "no boards file (looked for " << Looked(places) << "): every board is virtual\n";
			PrintRunning(nullptr, running, out);
		}
		return true;
	case boards::FileState::Unreadable:
		out << found.place.path << ": " << found.why << ": no board opens until it can be read\n";
		return false;
	case boards::FileState::Read: break;
	}
	const boards::BoardsFile &file = found.content;
	// The state finder runs only in here. With problemsOnly no device of the file is opened just
	// to check its lines.
	if (!problemsOnly) {
		out << "boards file " << found.place.path << " (" << found.place.source << ")\n";
		for (const boards::BoardEntry &entry : file.boards)
			out << "board " << entry.number << ": " << DescribeBoard(entry) << ": " << state(entry) << "\n";
	}
	for (const boards::BadLine &bad : file.bad)
		out << found.place.path << ":" << bad.line << ": bad line: " << bad.why << "\n";
	if (!file.Good())
		out << "with a bad line in the file, no board it names opens\n";
	if (!problemsOnly) {
		PrintRunning(&file, running, out);
		out << "any other board is virtual\n";
	}
	return file.Good();
}

} // namespace brantor_boards
