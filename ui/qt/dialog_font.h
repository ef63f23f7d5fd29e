// The dialog template's font and the dialog units derived from it.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include "afx_resources.h"

namespace afx_detail {

// An installed family for a template face: Japanese faces of the original
// platform map to their installed counterparts, unknown faces to the
// system's general font.
QString ResolveFace(const QString &face);

// The template's font (DS_SETFONT) at 96 dots per inch, or the default dialog font.
QFont DialogFont(const afxres::Dialog &dialog);

struct DialogUnits {
	int baseX; // average width of the 52 Latin letters
	int baseY; // font height

	static DialogUnits Of(const QFont &font);
	int X(int du) const;
	int Y(int du) const;
	QRect Rect(int x, int y, int cx, int cy) const;
};

} // namespace afx_detail
