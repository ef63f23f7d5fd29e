// Where things sit in the LCD picture: cells on a 6-dot pitch across and a
// 9-dot pitch down (5x8 dots and a gap of one dot between cells and lines),
// inside the panel margin and the bezel.
#pragma once

#include "lcd_style.h"
#include "lcd_view.h"

#include <QRect>
#include <QSize>

namespace lcdpicture {

constexpr int kDotsAcross = 5;
constexpr int kDotsDown = 8;
constexpr int kCellPitchAcross = 6; // in dots
constexpr int kCellPitchDown = 9;   // in dots

// Size in pixels of the whole picture, bezel included.
QSize pictureSize(int columns, int rows, const LcdStyle &style);

// Pixel square of dot (dotColumn 0..4, dotRow 0..7) of a cell.
QRect dotRect(CellPos cell, int dotColumn, int dotRow, const LcdStyle &style);

} // namespace lcdpicture
