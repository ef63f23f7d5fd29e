// Renders an LcdView as the picture of a backlit dot-matrix module.
#pragma once

#include "lcd_style.h"
#include "lcd_view.h"

#include <QImage>
#include <QString>

namespace lcdpicture {

// The picture of the view's visible cells (QImage::Format_RGB32, size
// pictureSize()). Needs only QtGui; no QGuiApplication is required.
QImage renderLcd(const LcdView &view, const LcdStyle &style = {});

// Renders the view and writes it as PNG. Returns false when the file cannot be written.
bool saveLcdPng(const LcdView &view, const QString &path, const LcdStyle &style = {});

} // namespace lcdpicture
