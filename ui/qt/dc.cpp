/*
 * Draws icons and solid rectangles through a Painter and sets up the device context for painting a
 * window. A CPaintDC uses the painter its dialog holds during WM_PAINT; otherwise it gets one
 * sized to the window.
 */
#include "afx/dc.h"

#include <QWidget>

#include "afx/wnd.h"
#include "core/hooks.h"
#include "qt/icon.h"
#include "qt/painter.h"
#include "qt/dialog_window.h"

CDC::~CDC() = default;

CDC *CDC::FromHandle(HDC hDC) { return reinterpret_cast<CDC *>(hDC); }

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
	if (!m_pPainter || !hIcon)
		return FALSE;
	m_pPainter->painter().drawPixmap(x, y, hIcon->big);
	afx_detail::NotifyDrawIcon(x, y, hIcon);
	return TRUE;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
	if (!m_pPainter || !lpRect)
		return;
	// A COLORREF has red in its lowest byte: 0x0000FF is pure red.
	const QColor color(clr & 0xFF, (clr >> 8) & 0xFF, (clr >> 16) & 0xFF);
	m_pPainter->painter().fillRect(QRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top),
	                               color);
}

CPaintDC::CPaintDC(CWnd *pWnd) : m_pWnd(pWnd)
{
	afx_detail::Window *window = afx_detail::Window::Of(pWnd);
	afx_detail::DialogWindow *dialog = afx_detail::DialogWindow::Of(pWnd);
	if (dialog && dialog->painter)
		m_pPainter = new afx_detail::Painter(dialog->painter);
	else
		m_pPainter = new afx_detail::Painter(window ? window->widget->size() : QSize(1, 1));
	// FromHandle casts back to CDC, so the handle must hold the CDC address.
	m_hDC = reinterpret_cast<HDC>(static_cast<CDC *>(this));
}

CPaintDC::~CPaintDC() { delete m_pPainter; }
