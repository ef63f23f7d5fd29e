/*
 * Reads the boards file into entries for its good lines and records for its bad ones, so one bad
 * line does not cost the others. Parse cuts the text into lines, SplitLine makes words of them,
 * and ParseBoard checks the number and kind before it passes on to ParseSerial or ParseI2c. The
 * parsers return false with the reason in `why`, which Parse stores with the line number. Rules
 * that differ between systems, such as device names and whether i2c exists, come from the Platform
 * passed in.
 */
#include "boards_file.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <map>

#include "framing.h"

namespace boards {
namespace {

using Words = std::vector<std::string>;

// Splits at spaces and tabs, up to a `#`.
Words SplitLine(std::string_view line)
{
	if (const auto hash = line.find('#'); hash != std::string_view::npos)
		line = line.substr(0, hash);
	Words words;
	std::size_t at = 0;
	while (at < line.size()) {
		// A carriage return counts as a blank, so a file with CRLF line ends gives the same words
		// as one with LF.
		if (line[at] == ' ' || line[at] == '\t' || line[at] == '\r') {
			++at;
			continue;
		}
		const std::size_t end = line.find_first_of(" \t\r", at);
		words.emplace_back(line.substr(at, end == std::string_view::npos ? end : end - at));
		at = end == std::string_view::npos ? line.size() : end;
	}
	return words;
}

std::optional<uint32_t> Decimal(const std::string &word)
{
	uint32_t value = 0;
	const char *end = word.data() + word.size();
	// The digit test keeps out signs and blanks. Ten digits are enough for 4294967295; from_chars
	// refuses larger ten-digit values such as 4294967296.
	if (word.empty() || word.size() > 10 || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
		return std::nullopt;
	const auto [ptr, error] = std::from_chars(word.data(), end, value);
	if (error != std::errc() || ptr != end)
		return std::nullopt;
	return value;
}

// An address as 0x27 (hexadecimal) or 39 (decimal).
std::optional<uint32_t> Address(const std::string &word)
{
	if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
		uint32_t value = 0;
		// from_chars does not take the 0x prefix itself, so parsing starts behind it.
		const char *begin = word.data() + 2, *end = word.data() + word.size();
		// At most four digits: 0x0027 is accepted, 0x00027 is not.
		if (end - begin > 4)
			return std::nullopt;
		const auto [ptr, error] = std::from_chars(begin, end, value, 16);
		if (error != std::errc() || ptr != end)
			return std::nullopt;
		return value;
	}
	return Decimal(word);
}

bool Printable(const std::string &word)
{
	return std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x21 && c != 0x7F; });
}

// Makes a word from the file fit for an error message: at most 40 characters, with bytes outside
// printable ASCII shown as a question mark.
std::string Quoted(const std::string &word)
{
	std::string text = "\"";
	for (const char c : word.substr(0, 40)) {
		const auto byte = static_cast<unsigned char>(c);
		text += (byte >= 0x20 && byte < 0x7F) ? c : '?';
	}
	return text + (word.size() > 40 ? "...\"" : "\"");
}

// The options after a board's fixed words: each key=value once, each key
// one the kind knows.
bool ParseOptions(const Words &words, std::size_t from, std::initializer_list<const char *> keys,
                  std::map<std::string, std::string> &options, std::string &why)
{
	for (std::size_t i = from; i < words.size(); ++i) {
		const std::string &word = words[i];
		const auto equals = word.find('=');
		// Splits at the first equals sign, so a value may contain more of them. A word without one
		// becomes the key as a whole and is refused below.
		const std::string key = word.substr(0, equals);
		if (equals == std::string::npos || std::find(keys.begin(), keys.end(), key) == keys.end()) {
			why = "unknown option " + Quoted(word);
			return false;
		}
		// emplace leaves an existing key alone and reports it, which is how a repeated option is
		// noticed. An empty value gets through here and is left to the caller to judge.
		if (!options.emplace(key, word.substr(equals + 1)).second) {
			why = "option " + Quoted(key) + " given twice";
			return false;
		}
	}
	return true;
}

bool ParseSerial(const Words &words, const Platform &platform, SerialBoard &board, std::string &why)
{
	if (words.size() < 4) {
		why = std::string("serial wants a device (") + platform.serialDeviceForm + ")";
		return false;
	}
	// Words 0 to 2 are "board", the number and the kind, so the device is word 3 and the options
	// start at word 4.
	board.device = words[3];
	if (!platform.deviceNameOk(board.device)) {
		why = "device " + Quoted(board.device) + " is not " + platform.serialDeviceForm;
		return false;
	}
	std::map<std::string, std::string> options;
	if (!ParseOptions(words, 4, {"framing", "baud"}, options, why))
		return false;
	// Without the option the board keeps the framing it came with; baud, wiring and rw work the
	// same way.
	if (const auto it = options.find("framing"); it != options.end()) {
		const framing::Framing *known = framing::Find(it->second);
		if (!known) {
			why = "unknown framing " + Quoted(it->second) + " (known: " + framing::Names() + ")";
			return false;
		}
		board.framing = std::string(known->name);
	}
	if (const auto it = options.find("baud"); it != options.end()) {
		const auto baud = Decimal(it->second);
		if (!baud || std::find(std::begin(kBauds), std::end(kBauds), *baud) == std::end(kBauds)) {
			why = "baud " + Quoted(it->second) + " is not one of 1200 2400 4800 9600 19200 38400 57600 115200";
			return false;
		}
		board.baud = *baud;
	}
	return true;
}

bool ParseI2c(const Words &words, const Platform &platform, I2cBoard &board, std::string &why)
{
	// Checked first, so on a platform without i2c the line gets this reason whatever else is wrong
	// with it.
	if (!platform.hasI2c) {
		why = "i2c boards are not available on this platform";
		return false;
	}
	if (words.size() < 5) {
		why = "i2c wants a device and an address, as in \"i2c /dev/i2c-1 0x27\"";
		return false;
	}
	board.device = words[3];
	if (!platform.deviceNameOk(board.device)) {
		why = "device " + Quoted(board.device) + " is not a path from /";
		return false;
	}
	// 0x00-0x02 and 0x78-0x7F are reserved addresses of the bus.
	const auto address = Address(words[4]);
	// Decimal is held to the same range: 39 is 0x27 and passes, 120 is 0x78 and is refused.
	if (!address || *address < 0x03 || *address > 0x77) {
		why = "address " + Quoted(words[4]) + " is not a 7-bit device address (0x03 to 0x77)";
		return false;
	}
	// Cannot lose bits, since the value is at most 0x77 here.
	board.address = static_cast<uint8_t>(*address);
	std::map<std::string, std::string> options;
	if (!ParseOptions(words, 5, {"wiring", "rw"}, options, why))
		return false;
	if (const auto it = options.find("wiring"); it != options.end()) {
		// The lambda compares a std::string with each name, so the match is by content, not by
		// pointer.
		if (std::find_if(std::begin(kWirings), std::end(kWirings), [&](const char *name) { return it->second == name; }) ==
		    std::end(kWirings)) {
			why = "unknown wiring " + Quoted(it->second) + " (known: backpack lcdproc)";
			return false;
		}
		board.wiring = it->second;
	}
	if (const auto it = options.find("rw"); it != options.end()) {
		if (it->second != "yes" && it->second != "no") {
			why = "rw " + Quoted(it->second) + " is neither yes nor no";
			return false;
		}
		board.rw = it->second == "yes";
	}
	return true;
}

// One line that has words; false with `why` when it is bad.
bool ParseBoard(const Words &words, const Platform &platform, BoardEntry &entry, std::optional<uint32_t> &number,
                std::string &why)
{
	if (words[0] != "board") {
		why = "the first word of a line is \"board\", not " + Quoted(words[0]);
		return false;
	}
	// Sets the caller's `number` inside the condition. It stays set when a later check fails, so
	// Parse can still tell which board a bad line was meant for.
	if (words.size() < 2 || !(number = Decimal(words[1]))) {
		why = words.size() < 2 ? "board wants a number" : "board number " + Quoted(words[1]) + " is not a number from 0";
		return false;
	}
	entry.number = *number;
	if (words.size() < 3) {
		why = "board " + words[1] + " wants a kind: serial, i2c or virtual";
		return false;
	}
	const std::string &kind = words[2];
	if (kind == "virtual") {
		entry.kind = Kind::Virtual;
		if (words.size() > 3) {
			why = "virtual takes nothing after it, not " + Quoted(words[3]);
			return false;
		}
		return true;
	}
	if (kind == "serial") {
		entry.kind = Kind::Serial;
		return ParseSerial(words, platform, entry.serial, why);
	}
	if (kind == "i2c") {
		entry.kind = Kind::I2c;
		return ParseI2c(words, platform, entry.i2c, why);
	}
	why = "unknown kind " + Quoted(kind) + " (serial, i2c or virtual)";
	return false;
}

} // namespace

// Searches good entries and returns nullptr when there is none. The pointer goes into `boards`, so
// it must not be kept across a change to that vector.
const BoardEntry *BoardsFile::Find(uint32_t number) const
{
	const auto it = std::find_if(boards.begin(), boards.end(), [&](const BoardEntry &entry) { return entry.number == number; });
	return it == boards.end() ? nullptr : &*it;
}

// Also true for a board whose line was refused, which lets a caller tell a board with a bad line
// from one the file does not mention.
bool BoardsFile::Names(uint32_t number) const
{
	return Find(number) != nullptr ||
	       std::any_of(bad.begin(), bad.end(), [&](const BadLine &line) { return line.board == number; });
}

BoardsFile Parse(std::span<const uint8_t> text, const Platform &platform)
{
	BoardsFile file;
	std::map<uint32_t, unsigned> lineOf; // the first line that names each board
	unsigned lineNumber = 0;
	std::size_t at = 0;
	while (at < text.size()) {
		// Without a final newline the search stops at the end of the text, and the last line is
		// still taken. A newline at the very end does not start another line.
		const auto newline = std::find(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), uint8_t('\n'));
		const std::size_t end = static_cast<std::size_t>(newline - text.begin());
		const std::string line(reinterpret_cast<const char *>(text.data()) + at, end - at);
		at = end + 1;
		// Counted before blank and comment lines are skipped, so the number matches what an editor
		// shows.
		++lineNumber;
		const Words words = SplitLine(line);
		if (words.empty())
			continue;
		BoardEntry entry;
		entry.line = lineNumber;
		std::optional<uint32_t> number;
		std::string why;
		// Runs before ParseBoard, so a line refused here has no board number and does not claim
		// one in lineOf.
		bool good = std::all_of(words.begin(), words.end(), Printable);
		if (!good)
			why = "the line has bytes that are not printable ASCII";
		else
			good = ParseBoard(words, platform, entry, number, why);
		if (number) {
			if (const auto [it, first] = lineOf.emplace(*number, lineNumber); !first && good) {
				why = "board " + std::to_string(*number) + " is named on line " + std::to_string(it->second) + " already";
				good = false;
			}
		}
		if (good)
			file.boards.push_back(std::move(entry));
		else
			file.bad.push_back({lineNumber, why, number});
	}
	return file;
}

} // namespace boards
