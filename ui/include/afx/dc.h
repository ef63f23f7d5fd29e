// Device contexts: CDC and CPaintDC (painting a window between begin and end).
#pragma once

#include "afx/types.h"

class CWnd;
namespace afx_detail {
class Painter;
}

class CDC {
public:
	CDC(const CDC &) = delete;
	CDC &operator=(const CDC &) = delete;
	virtual ~CDC();

	HDC m_hDC = nullptr;
	HDC GetSafeHdc() const { return m_hDC; }
	// The CDC behind a handle from GetSafeHdc (e.g. WM_ICONERASEBKGND's wParam).
	static CDC *FromHandle(HDC hDC);

	// Draws the icon's big (32 x 32) image with its top-left corner at x, y.
	BOOL DrawIcon(int x, int y, HICON hIcon);
	BOOL DrawIcon(POINT point, HICON hIcon) { return DrawIcon(point.x, point.y, hIcon); }
	void FillSolidRect(LPCRECT lpRect, COLORREF clr);

protected:
	CDC() = default;
	afx_detail::Painter *m_pPainter = nullptr;
};

// Begins painting pWnd in the constructor and ends it in the destructor.
class CPaintDC : public CDC {
public:
	explicit CPaintDC(CWnd *pWnd);
	~CPaintDC() override;

private:
	CWnd *m_pWnd;
};
