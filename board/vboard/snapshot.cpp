/*
 * Renders a board's state as text: the visible rows, a JSON document and a one-line status.
 * SnapshotJson takes the display view once and builds both the rows and the controller state from
 * it, so the two describe the same moment. LinesText and SnapshotJson both get their rows from
 * VisibleLines.
 */
#include "snapshot.h"

#include <nlohmann/json.hpp>

#include "hd44780/rom_text.h"

namespace vboard {
namespace {

// Keys keep the order they are set in, as readers of the document see it.
using Json = nlohmann::ordered_json;

Json ControllerJson(const hd44780::View &v)
{
	Json out;
	out["ddram"] = v.ddram;
	out["cgram"] = v.cgram;
	out["ac"] = v.addressCounter;
	// Tells which RAM the address in "ac" points into.
	out["ac_ram"] = v.acSelectsCgram ? "cgram" : "ddram";
	out["dr"] = v.dataRegister;
	out["display_shift"] = v.displayShift;
	out["display_on"] = v.displayOn;
	out["cursor_on"] = v.cursorOn;
	out["blink_on"] = v.blinkOn;
	out["increment"] = v.increment;
	out["entry_shift"] = v.entryShift;
	out["eight_bit"] = v.eightBitBus;
	out["two_lines"] = v.twoLines;
	out["font_5x10"] = v.font5x10;
	out["busy"] = v.busy;
	out["ignored_while_busy"] = v.ignoredWhileBusy;
	return out;
}

// A stopped board has no module object, so the name, port and fetch keys are left out rather than
// set to null.
Json ModuleJson(const Board &board)
{
	const atf::ModuleRuntime *module = board.Module();
	Json out;
	out["state"] = module ? "running" : "stopped";
	if (module) {
		out["name"] = module->Image().name;
		out["display_port"] = module->Image().displayPort;
		out["selected_port"] = module->SelectedPort();
		out["byte_fetched"] = module->HasFetched();
	}
	// Tested apart from `module`, so a refusal shows on a stopped board too.
	if (!board.LastRefusal().empty())
		out["last_refusal"] = board.LastRefusal();
	return out;
}

Json SerialJson(const SerialStatus &serial)
{
	Json out;
	out["path"] = serial.path;
	out["device"] = serial.device;
	out["framing"] = serial.framing;
	out["open"] = serial.open;
	out["bytes_taken"] = serial.bytesTaken;
	out["bytes_refused"] = serial.bytesRefused;
	out["queued"] = serial.queued;
	return out;
}

} // namespace

std::vector<std::string> VisibleLines(const hd44780::View &view)
{
	std::vector<std::string> lines;
	for (uint8_t row = 0; row < view.geometry.rows; ++row) {
		std::string line;
		for (uint8_t column = 0; column < view.geometry.columns; ++column) {
			// No code means a dark position, which still adds a space so that later columns stay
			// aligned.
			const auto code = hd44780::VisibleCode(view, row, column);
			// A character may take several UTF-8 bytes, so a row's size() can exceed its column
			// count.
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

std::string SnapshotJson(const Board &board, bool held, const SerialStatus *serial)
{
	const hd44780::View view = board.Display();
	Json out;
	out["board"] = board.Number();
	out["geometry"] = hd44780::NameOf(view.geometry);
	out["addressing"] = hd44780::AddressingName(view.geometry.addressing);
	out["lines"] = VisibleLines(view);
	out["held"] = held;
	out["controller"] = ControllerJson(view);
	out["module"] = ModuleJson(board);
	// Without a serial adapter the key is absent, not null.
	if (serial)
		out["serial"] = SerialJson(*serial);
	// Bytes that are not UTF-8 (a module's name is the file's) become U+FFFD
	// rather than making the document invalid.
	return out.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Board 3, held and without a module, gives "board 3 · ", the geometry's name, then " · module
// stopped · held". The caller passes the view, so the line matches the frame drawn from it.
std::string StatusLine(const Board &board, const hd44780::View &view, bool held)
{
	const atf::ModuleRuntime *module = board.Module();
	return "board " + std::to_string(board.Number()) + " \u00b7 " + hd44780::NameOf(view.geometry) + " \u00b7 module " +
	       (module ? module->Image().name + " running" : std::string("stopped")) + (held ? " \u00b7 held" : "");
}

} // namespace vboard
