#include "snapshot.h"

#include <cstdio>

#include "hd44780/rom_a00.h"

namespace vboard {
namespace {

std::string JsonString(const std::string &text)
{
	std::string out = "\"";
	for (const char c : text) {
		if (c == '"' || c == '\\') {
			out += '\\';
			out += c;
		} else if (static_cast<unsigned char>(c) < 0x20) {
			char escaped[8];
			std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
			out += escaped;
		} else {
			out += c;
		}
	}
	return out + "\"";
}

const char *Bool(bool value)
{
	return value ? "true" : "false";
}

template <typename Bytes>
std::string ByteArray(const Bytes &bytes)
{
	std::string out = "[";
	for (std::size_t i = 0; i < bytes.size(); ++i)
		out += (i ? "," : "") + std::to_string(bytes[i]);
	return out + "]";
}

std::string ControllerJson(const hd44780::View &v)
{
	std::string out = "{";
	out += "\"ddram\":" + ByteArray(v.ddram);
	out += ",\"cgram\":" + ByteArray(v.cgram);
	out += ",\"ac\":" + std::to_string(v.addressCounter);
	out += std::string(",\"ac_ram\":\"") + (v.acSelectsCgram ? "cgram" : "ddram") + "\"";
	out += ",\"dr\":" + std::to_string(v.dataRegister);
	out += ",\"display_shift\":" + std::to_string(v.displayShift);
	out += std::string(",\"display_on\":") + Bool(v.displayOn);
	out += std::string(",\"cursor_on\":") + Bool(v.cursorOn);
	out += std::string(",\"blink_on\":") + Bool(v.blinkOn);
	out += std::string(",\"increment\":") + Bool(v.increment);
	out += std::string(",\"entry_shift\":") + Bool(v.entryShift);
	out += std::string(",\"eight_bit\":") + Bool(v.eightBitBus);
	out += std::string(",\"two_lines\":") + Bool(v.twoLines);
	out += std::string(",\"font_5x10\":") + Bool(v.font5x10);
	out += std::string(",\"busy\":") + Bool(v.busy);
	out += ",\"ignored_while_busy\":" + std::to_string(v.ignoredWhileBusy);
	return out + "}";
}

std::string ModuleJson(const Board &board)
{
	const ModuleRuntime *module = board.Module();
	std::string out = std::string("{\"state\":\"") + (module ? "running" : "stopped") + "\"";
	if (module) {
		out += ",\"name\":" + JsonString(module->Image().name);
		out += ",\"display_port\":" + std::to_string(module->Image().displayPort);
		out += ",\"selected_port\":" + std::to_string(module->SelectedPort());
		out += std::string(",\"byte_fetched\":") + Bool(module->HasFetched());
	}
	if (!board.LastRefusal().empty())
		out += ",\"last_refusal\":" + JsonString(board.LastRefusal());
	return out + "}";
}

} // namespace

std::vector<std::string> VisibleLines(const hd44780::View &view)
{
	std::vector<std::string> lines;
	for (uint8_t row = 0; row < view.geometry.rows; ++row) {
		std::string line;
		for (uint8_t column = 0; column < view.geometry.columns; ++column) {
			const auto code = hd44780::VisibleCode(view, row, column);
			line += code ? hd44780::RomA00Utf8(*code) : std::string_view(" ");
		}
		lines.push_back(std::move(line));
	}
	return lines;
}

std::string LinesText(const hd44780::View &view)
{
	std::string text;
	for (const std::string &line : VisibleLines(view))
		text += line + "\n";
	return text;
}

std::string SnapshotJson(const Board &board, bool held)
{
	const hd44780::View view = board.Display();
	std::string lines = "[";
	for (const std::string &line : VisibleLines(view))
		lines += (lines.size() > 1 ? "," : "") + JsonString(line);
	lines += "]";
	std::string out = "{";
	out += "\"board\":" + std::to_string(board.Number());
	out += ",\"geometry\":\"" + std::to_string(view.geometry.columns) + "x" + std::to_string(view.geometry.rows) + "\"";
	out += ",\"lines\":" + lines;
	out += std::string(",\"held\":") + Bool(held);
	out += ",\"controller\":" + ControllerJson(view);
	out += ",\"module\":" + ModuleJson(board);
	return out + "}\n";
}

std::string StatusLine(const Board &board, const hd44780::View &view, bool held)
{
	const ModuleRuntime *module = board.Module();
	return "board " + std::to_string(board.Number()) + " \u00b7 " + std::to_string(view.geometry.columns) + "x" +
	       std::to_string(view.geometry.rows) + " \u00b7 module " +
	       (module ? module->Image().name + " running" : std::string("stopped")) + (held ? " \u00b7 held" : "");
}

} // namespace vboard
