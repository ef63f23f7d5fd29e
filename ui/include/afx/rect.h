// CRect and CPoint: rectangles and points in pixels.
#pragma once

#include "afx/types.h"

class CPoint : public POINT {
public:
	CPoint() : POINT{0, 0} {}
	CPoint(int x0, int y0) : POINT{x0, y0} {}
};

class CRect : public RECT {
public:
	CRect() : RECT{0, 0, 0, 0} {}
	CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
	CRect(const RECT &r) : RECT(r) {}
	int Width() const { return right - left; }
	int Height() const { return bottom - top; }
	// Inverted rectangles count as empty too: left 10 and right 5 give width -5.
	BOOL IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
	CPoint TopLeft() const { return CPoint(left, top); }
	// Integer division drops the half pixel: 0 and 15 give 7.
	CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
	// The pointer refers to this object, so it must not outlive the rectangle.
	operator LPRECT() { return this; }
	operator LPCRECT() const { return this; }
};
