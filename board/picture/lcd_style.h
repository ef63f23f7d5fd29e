// How the LCD picture looks: panel colours and the size of a dot in pixels.
#pragma once

#include <QColor>

namespace lcdpicture {

enum class Backlight {
	YellowGreen, // dark dots on the classic yellow-green backlight
	Blue,        // white dots on a blue backlight
};

struct LcdStyle {
	Backlight backlight = Backlight::YellowGreen;
	int dotPx = 3;     // side of one square dot
	int gapPx = 1;     // space between neighbouring dots of a cell
	int marginPx = 12; // lit panel between the outermost dots and the bezel
	int bezelPx = 10;  // dark frame around the panel
};

struct LcdPalette {
	QRgb bezel;
	QRgb panel;
	QRgb litDot;
	QRgb unlitDot; // a dot that is off: faintly visible on the panel
};

LcdPalette paletteFor(Backlight backlight);

} // namespace lcdpicture
