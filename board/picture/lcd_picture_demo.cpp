// lcd_picture_demo: shows a sample display, or the whole character set, in an
// LcdWindow or as a PNG file.
//   lcd_picture_demo [--chart] [--blue] [--blink] [--png FILE]
#include "lcd_render.h"
#include "lcd_window.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using lcdpicture::LcdView;

struct Options {
	bool chart = false;
	bool blink = false;
	lcdpicture::LcdStyle style;
	const char *png = nullptr;
};

// Line 1 the clock, line 2 "ﾃｽﾄ HELLO" in code page 932 bytes, cursor after it.
LcdView sampleView(bool blink)
{
	LcdView view = lcdpicture::blankView(20, 2);
	const std::string clock = "02/01 09:05:03";
	lcdpicture::putText(view, 0, {clock.begin(), clock.end()});
	lcdpicture::putText(view, 1, {0xC3, 0xBD, 0xC4, ' ', 'H', 'E', 'L', 'L', 'O'});
	view.cursor = lcdpicture::CellPos{9, 1};
	view.cursorOn = true;
	view.blinkOn = blink;
	return view;
}

// Every code 00-FF, 16 to a line, as on the ROM chart; CGRAM holds a checker.
LcdView chartView()
{
	LcdView view = lcdpicture::blankView(16, 16);
	for (std::size_t code = 0; code < 256; ++code)
		view.cells[code] = static_cast<std::uint8_t>(code);
	for (std::size_t i = 0; i < view.cgram.size(); ++i)
		view.cgram[i] = (i % 2) ? 0x0A : 0x15;
	return view;
}

bool parse(int argc, char **argv, Options &options)
{
	for (int i = 1; i < argc; ++i) {
		if (std::strcmp(argv[i], "--chart") == 0)
			options.chart = true;
		else if (std::strcmp(argv[i], "--blink") == 0)
			options.blink = true;
		else if (std::strcmp(argv[i], "--blue") == 0)
			options.style.backlight = lcdpicture::Backlight::Blue;
		else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
			options.png = argv[++i];
		else
			return false;
	}
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	Options options;
	if (!parse(argc, argv, options)) {
		std::fprintf(stderr, "usage: lcd_picture_demo [--chart] [--blue] [--blink] [--png FILE]\n");
		return 2;
	}
	const LcdView view = options.chart ? chartView() : sampleView(options.blink);
	if (options.png) {
		if (lcdpicture::saveLcdPng(view, QString::fromLocal8Bit(options.png), options.style))
			return 0;
		std::fprintf(stderr, "lcd_picture_demo: cannot write %s\n", options.png);
		return 1;
	}
	QApplication app(argc, argv);
	lcdpicture::LcdWindow window(options.style);
	window.setWindowTitle("LCD picture");
	window.setBlinkHalfPeriod(std::chrono::milliseconds(400));
	window.showView(view);
	window.show();
	return app.exec();
}
