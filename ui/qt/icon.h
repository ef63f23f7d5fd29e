// Icon handles: the images of a registered icon resource as pixmaps.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "afx_resources.h"
#include "afx/types.h"

struct HICON__ {
	UINT id;
	QPixmap big;   // 32 x 32
	QPixmap small; // 16 x 16
	QIcon icon;    // both, for window decorations
};

namespace afx_detail {

// The shared handle of icon resource id (built on first use), or nullptr.
HICON LoadIconResource(UINT id);
QImage DecodeIconImage(const afxres::IconImage &image);

} // namespace afx_detail
