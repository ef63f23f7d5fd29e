/*
 * Turns the text of a module source into a ModuleImage, one line at a time. ParseModuleSource cuts
 * off a line, Words strips the comment and splits the rest, and ParseLine applies the directive to
 * an image under construction. The first bad line ends the parse with its number in the error.
 * Bounds on name length, step count and delays are not checked here; Decode applies them to the
 * encoded file.
 */
#include "module_source.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace atf {
namespace {

std::vector<std::string> Words(std::string_view line)
{
	if (const auto hash = line.find('#'); hash != std::string_view::npos)
		line = line.substr(0, hash);
	std::istringstream in{std::string(line)};
	std::vector<std::string> words;
	for (std::string w; in >> w;)
		words.push_back(w);
	return words;
}

bool ParseNumber(const std::string &word, uint32_t &value)
{
	// A bare "0x" is too short to count as hexadecimal; it is then read as decimal, stops at the x
	// and is refused. A leading 0 alone does not change the base: 010 is 10.
	const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
	const char *first = word.data() + (hex ? 2 : 0);
	const char *last = word.data() + word.size();
	const auto [end, ec] = std::from_chars(first, last, value, hex ? 16 : 10);
	// Requires the whole word to be used up, so 12ms is refused, as is a value above 32 bits.
	return ec == std::errc() && end == last;
}

bool ParseInitStep(const std::vector<std::string> &w, InitStep &step, std::string &why)
{
	if (w.size() != 3) {
		why = "expected: init delay|write|command <number>";
		return false;
	}
	if (w[1] == "delay")
		step.kind = InitStepKind::Delay;
	else if (w[1] == "write")
		step.kind = InitStepKind::Write;
	else if (w[1] == "command")
		step.kind = InitStepKind::Command;
	else {
		why = "unknown init step '" + w[1] + "'";
		return false;
	}
	if (!ParseNumber(w[2], step.value)) {
		why = "not a number: '" + w[2] + "'";
		return false;
	}
	return true;
}

bool ParseLine(const std::vector<std::string> &w, ModuleImage &image, std::string &why)
{
	// A later name or display-port line replaces the earlier value, while init lines add up in
	// file order.
	if (w[0] == "name" && w.size() == 2) {
		image.name = w[1];
		return true;
	}
	if (w[0] == "display-port" && w.size() == 2) {
		if (ParseNumber(w[1], image.displayPort))
			return true;
		why = "not a number: '" + w[1] + "'";
		return false;
	}
	if (w[0] == "init") {
		InitStep step{};
		if (!ParseInitStep(w, step, why))
			return false;
		image.init.push_back(step);
		return true;
	}
	why = "unknown directive '" + w[0] + "'";
	return false;
}

} // namespace

bool ParseModuleSource(std::string_view text, ModuleImage &image, std::string &error)
{
	ModuleImage parsed;
	std::size_t lineNumber = 0;
	while (!text.empty()) {
		const auto newline = text.find('\n');
		const std::string_view line = text.substr(0, newline);
		// An empty rest ends the loop, so a last line without a newline is still parsed.
		text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
		++lineNumber;
		const auto words = Words(line);
		std::string why;
		// ParseLine reads w[0], so lines without words must not reach it; they still count in
		// lineNumber.
		if (!words.empty() && !ParseLine(words, parsed, why)) {
			error = "line " + std::to_string(lineNumber) + ": " + why;
			return false;
		}
	}
	if (parsed.name.empty()) {
		error = "no name given";
		return false;
	}
	image = std::move(parsed);
	return true;
}

} // namespace atf
