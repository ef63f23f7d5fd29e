#include "core/placement.h"

namespace afx_detail {
namespace {

// The start of a span of length size centred over [low, high), moved inside
// [areaLow, areaHigh): the far edge first, so that the near one wins.
LONG CentredStart(LONG size, LONG low, LONG high, LONG areaLow, LONG areaHigh)
{
	LONG start = (low + high) / 2 - size / 2;
	if (start + size > areaHigh)
		start = areaHigh - size;
	if (start < areaLow)
		start = areaLow;
	return start;
}

} // namespace

bool OpensCentred(DWORD templateStyle, bool movedDuringInit) { return !(templateStyle & WS_VISIBLE) && !movedDuringInit; }

RECT CentredWindowRect(const RECT &window, const RECT *owner, const RECT &workArea)
{
	const RECT &over = owner ? *owner : workArea;
	const LONG width = window.right - window.left;
	const LONG height = window.bottom - window.top;
	const LONG left = CentredStart(width, over.left, over.right, workArea.left, workArea.right);
	const LONG top = CentredStart(height, over.top, over.bottom, workArea.top, workArea.bottom);
	return RECT{left, top, left + width, top + height};
}

} // namespace afx_detail
