/*
 * Draws on Windows device contexts and finds the CDC that belongs to an HDC. CPaintDC enters
 * itself in a shared map after BeginPaint, and FromHandle looks there, giving null for unknown
 * handles. The entry goes before EndPaint releases the handle.
 */
#include "afx/dc.h"

#include <unordered_map>

#include "afx/wnd.h"
#include "core/hooks.h"

namespace afx_detail {

// What CPaintDC holds between BeginPaint and EndPaint.
class Painter {
public:
	PAINTSTRUCT paint{};
};

namespace {

std::unordered_map<HDC, CDC *> &LiveContexts()
{
	static std::unordered_map<HDC, CDC *> contexts;
	return contexts;
}

} // namespace
} // namespace afx_detail

CDC::~CDC()
{
	if (m_hDC)
		afx_detail::LiveContexts().erase(m_hDC);
}

CDC *CDC::FromHandle(HDC hDC)
{
	const auto found = afx_detail::LiveContexts().find(hDC);
	return found == afx_detail::LiveContexts().end() ? nullptr : found->second;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
	if (!m_hDC || !hIcon)
		return FALSE;
	const BOOL drawn = ::DrawIcon(m_hDC, x, y, hIcon);
	afx_detail::NotifyDrawIcon(x, y, hIcon);
	return drawn;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
	if (!m_hDC || !lpRect)
		return;
	// Opaque text output with no characters fills the rectangle in the background colour, so no
	// brush is needed.
	const COLORREF previous = ::SetBkColor(m_hDC, clr);
	::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
	::SetBkColor(m_hDC, previous);
}

CPaintDC::CPaintDC(CWnd *pWnd) : m_pWnd(pWnd)
{
	m_pPainter = new afx_detail::Painter;
	if (pWnd && pWnd->GetSafeHwnd())
		m_hDC = ::BeginPaint(pWnd->GetSafeHwnd(), &m_pPainter->paint);
	if (m_hDC)
		afx_detail::LiveContexts()[m_hDC] = this;
}

CPaintDC::~CPaintDC()
{
	if (m_hDC) {
		afx_detail::LiveContexts().erase(m_hDC);
		::EndPaint(m_pWnd->GetSafeHwnd(), &m_pPainter->paint);
		// Cleared so that the CDC destructor, which runs next, leaves the map alone.
		m_hDC = nullptr;
	}
	delete m_pPainter;
}
