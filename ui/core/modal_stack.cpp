/*
 * Borrowed window pointers are kept in opening order, and lookups dereference them, so a window
 * must be popped before it is destroyed.
 */
#include "core/modal_stack.h"

#include <algorithm>
#include <vector>

#include "afx/winapp.h"
#include "afx/wnd.h"

namespace afx_detail {
namespace {

std::vector<CWnd *> &Stack()
{
	static std::vector<CWnd *> stack;
	return stack;
}

bool Usable(const CWnd *wnd) { return wnd && wnd->GetSafeHwnd() && wnd->IsWindowVisible(); }

} // namespace

void PushModal(CWnd *wnd) { Stack().push_back(wnd); }

void PopModal(CWnd *wnd)
{
	auto &stack = Stack();
	// Removes wnd wherever it stands; an absent one changes nothing.
	stack.erase(std::remove(stack.begin(), stack.end(), wnd), stack.end());
}

bool IsBelowModal(const CWnd *wnd)
{
	const auto &stack = Stack();
	const auto it = std::find(stack.begin(), stack.end(), wnd);
	// With A then B pushed, A is below and B is not.
	return it != stack.end() && it + 1 != stack.end();
}

CWnd *ActiveOwnerWindow()
{
	const auto &stack = Stack();
	for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
		if (Usable(*it))
			return *it;
	}
	CWinApp *app = AfxGetApp();
	return app && Usable(app->m_pMainWnd) ? app->m_pMainWnd : nullptr;
}

} // namespace afx_detail
