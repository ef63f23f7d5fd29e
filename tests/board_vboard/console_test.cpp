// The terminal frame stays rectangular whatever the glyphs' widths are.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"

namespace {

// Terminal columns of a UTF-8 line, escape sequences left out.
int TerminalWidth(const std::string &line)
{
	std::string plain;
	for (std::size_t i = 0; i < line.size(); ++i) {
		// Leaves i on the closing m of an escape sequence, so the loop's ++i moves on to the first
		// character after it.
		if (line[i] == '\x1b')
			i = line.find('m', i);
		else
			plain += line[i];
	}
	std::mbstate_t state{};
	const char *p = plain.c_str();
	// A character takes at least one byte, so one wide character per byte plus the terminator is
	// enough room.
	std::wstring wide(plain.size() + 1, L'\0');
	const std::size_t n = std::mbsrtowcs(wide.data(), &p, wide.size(), &state);
	// Bytes that do not convert give -1, and wcswidth gives -1 for an unprintable character;
	// neither can equal an expected width, so both fail the check.
	return n == static_cast<std::size_t>(-1) ? -1 : ::wcswidth(wide.c_str(), n);
}

// The frame Console draws for `view`: its lines, the status line left out.
std::vector<std::string> FrameLines(const hd44780::View &view)
{
	char *buffer = nullptr;
	std::size_t size = 0;
	std::FILE *out = ::open_memstream(&buffer, &size);
	{
		vboard::Console console(out, true, false);
		console.Show(view, "status");
	}
	// Closing writes out the last text and settles buffer and size; read earlier, they could be
	// stale. The buffer then belongs to this function, which frees it after the copy.
	std::fclose(out);
	std::istringstream in(std::string(buffer, size));
	std::free(buffer);
	std::vector<std::string> lines;
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	lines.pop_back();
	return lines;
}

hd44780::View TwoLines(const std::vector<uint8_t> &line1, const std::vector<uint8_t> &line2)
{
	hd44780::View view;
	view.ddram.fill(0x20);
	std::copy(line1.begin(), line1.end(), view.ddram.begin());
	std::copy(line2.begin(), line2.end(), view.ddram.begin() + 40);
	view.twoLines = true;
	view.displayOn = true;
	return view;
}

class ConsoleFrame : public testing::Test {
protected:
	void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }
	void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST_F(ConsoleFrame, RightEdgeLinesUpWithWideGlyphs)
{
	const struct {
		const char *name;
		hd44780::View view;
		// 20 columns plus one for each wide glyph on the line that has more of them: kanji on both
		// lines need 21 and 22, so the whole frame is 22 wide inside its edges.
		int innerWidth;
	} cases[] = {
	    {"plain text", TwoLines({'1', '2', '0', '0'}, {'A'}), 20},
	    {"kanji on one line", TwoLines({'1', '2', 0xFA, 0xFB, 0xFC}, {'A'}), 23},
	    {"kanji on both lines", TwoLines({0xFC}, {0xFA, 0xFB}), 22},
	    {"superscript minus one", TwoLines({0xE9}, {0xF8, 0xB1, 0x5C}), 21},
	    {"cursor on a wide glyph",
	     [] {
		     hd44780::View v = TwoLines({0xFC}, {});
		     v.cursorOn = true;
		     return v;
	     }(),
	     21},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		const std::vector<std::string> lines = FrameLines(c.view);
		ASSERT_EQ(lines.size(), 4u);
		for (const std::string &line : lines)
			EXPECT_EQ(TerminalWidth(line), c.innerWidth + 2) << line;
	}
}

} // namespace
