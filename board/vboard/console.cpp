/*
 * Keeps the display as a framed block of text below the printed lines. Show builds a new frame and
 * replaces the drawn one only when its text differs, while Print erases the frame, writes its line
 * and puts the same frame back. Both rely on frameHeight_, the number of lines now drawn, to know
 * how far up to erase.
 */
#include "console.h"

#include <algorithm>
#include <vector>

#include "hd44780/rom_text.h"
#include "text_output.h"

namespace vboard {
namespace {

constexpr const char kUnderline[] = "\x1b[4m";
constexpr const char kInverse[] = "\x1b[7m";
constexpr const char kPlain[] = "\x1b[0m";

std::string Repeat(const std::string &piece, int count)
{
	std::string out;
	for (int i = 0; i < count; ++i)
		out += piece;
	return out;
}

// One row of the glass as terminal text, the cursor cell underlined
// (blink: inverse).
struct RowText {
	std::string text;
	int columns = 0; // terminal columns it takes
};

RowText Row(const hd44780::View &view, uint8_t row)
{
	RowText line;
	for (uint8_t column = 0; column < view.geometry.columns; ++column) {
		const auto code = hd44780::VisibleCode(view, row, column);
		const std::string glyph(code ? hd44780::RomA00Utf8(*code) : std::string_view(" "));
		// Columns are counted apart from the text, because UTF-8 bytes and the escape sequences
		// added below make its length differ from its width on the terminal.
		line.columns += code ? hd44780::RomA00Columns(*code) : 1;
		if (hd44780::CursorAt(view, row, column))
			line.text += std::string(view.blinkOn ? kInverse : kUnderline) + glyph + kPlain;
		else
			line.text += glyph;
	}
	return line;
}

} // namespace

Console::Console(std::FILE *out, bool drawFrame, bool trace) : out_(out), drawFrame_(drawFrame), trace_(trace) {}

// Wide glyphs take two terminal columns: the frame is as wide as the widest
// row and the other rows are padded to it, so its right edge stays straight.
std::string Console::Frame(const hd44780::View &view, const std::string &status) const
{
	std::vector<RowText> rows;
	int width = view.geometry.columns;
	for (uint8_t row = 0; row < view.geometry.rows; ++row) {
		rows.push_back(Row(view, row));
		width = std::max(width, rows.back().columns);
	}
	const std::string bar = Repeat("\u2500", width);
	std::string frame = "\u250c" + bar + "\u2510\n";
	// If the widest row takes 18 columns, a row of 16 gets 2 spaces; width is the maximum over the
	// rows, so the difference is never negative.
	for (const RowText &row : rows)
		frame += "\u2502" + row.text + std::string(static_cast<std::size_t>(width - row.columns), ' ') + "\u2502\n";
	frame += "\u2514" + bar + "\u2518\n";
	frame += status + "\n";
	return frame;
}

void Console::Show(const hd44780::View &view, const std::string &status)
{
	if (!drawFrame_)
		return;
	std::string frame = Frame(view, status);
	if (frame == frame_)
		return;
	EraseFrame();
	frame_ = std::move(frame);
	// Each line of the frame ends in a newline, so two display rows give 5: the rows, two borders
	// and a one-line status.
	frameHeight_ = static_cast<int>(std::count(frame_.begin(), frame_.end(), '\n'));
	Write(frame_);
	std::fflush(out_);
}

void Console::EraseFrame()
{
	if (frameHeight_ > 0)
		board_os::EraseLinesAbove(out_, frameHeight_);
	frameHeight_ = 0;
}

void Console::Trace(const std::string &line)
{
	if (!trace_)
		return;
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
	char stamp[32];
	std::snprintf(stamp, sizeof stamp, "[%11.6f] ", seconds);
	Print(stamp + line);
}

void Console::Note(const std::string &line) { Print(line); }

void Console::Print(const std::string &line)
{
	EraseFrame();
	Write(line + "\n");
	// EraseFrame resets the height but keeps frame_, so the frame can be drawn again here; before
	// the first Show it is empty.
	if (drawFrame_ && !frame_.empty()) {
		Write(frame_);
		frameHeight_ = static_cast<int>(std::count(frame_.begin(), frame_.end(), '\n'));
	}
	std::fflush(out_);
}

void Console::Write(const std::string &text) { board_os::WriteText(out_, text); }

} // namespace vboard
