/*
 * Holds an edit control to a limit in code-page bytes by standing in front of its window
 * procedure. InstallByteLimit keeps the former procedure in a window property, where Procedure
 * finds it for each message. A message that may insert text runs there first; the texts before and
 * after are then compared, and FitEditChange decides what stays. The limit is a second property,
 * set through EM_LIMITTEXT.
 */
#include "win32/byte_limit_edit.h"

#include <string>

#include "core/codepage.h"
#include "win32/edit_fit.h"

namespace afx_detail {
namespace {

const wchar_t kOriginalProperty[] = L"AfxEditProcedure";
const wchar_t kLimitProperty[] = L"AfxEditByteLimit";

std::u16string TextOf(HWND edit, WNDPROC original)
{
	const LRESULT length = CallWindowProcW(original, edit, WM_GETTEXTLENGTH, 0, 0);
	std::wstring text(static_cast<size_t>(length) + 1, L'\0');
	const LRESULT got = CallWindowProcW(original, edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
	text.resize(static_cast<size_t>(got));
	return std::u16string(text.begin(), text.end());
}

// Messages by which text can come in from the user: typed characters, the
// paste command and its keys, the context menu's paste, program insertion.
bool MayInsert(UINT message)
{
	switch (message) {
	case WM_CHAR:
	case WM_IME_CHAR:
	case WM_UNICHAR:
	case WM_PASTE:
	case WM_KEYDOWN:
	case WM_CONTEXTMENU:
	case WM_UNDO:
	case EM_UNDO:
	case EM_REPLACESEL: return true;
	default: return false;
	}
}

LRESULT CALLBACK Procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
	const auto original = reinterpret_cast<WNDPROC>(GetPropW(edit, kOriginalProperty));
	if (!original)
		return DefWindowProcW(edit, message, wParam, lParam);
	switch (message) {
	case EM_LIMITTEXT: // = EM_SETLIMITTEXT
		SetPropW(edit, kLimitProperty, reinterpret_cast<HANDLE>(wParam));
		// The control's own count in characters stays as a bound that never
		// bites first: a text of n bytes has at most n characters.
		return CallWindowProcW(original, edit, message, wParam, lParam);
	case WM_NCDESTROY:
		RemovePropW(edit, kOriginalProperty);
		RemovePropW(edit, kLimitProperty);
		SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
		return CallWindowProcW(original, edit, message, wParam, lParam);
	default: break;
	}
	if (!MayInsert(message))
		return CallWindowProcW(original, edit, message, wParam, lParam);

	const std::u16string before = TextOf(edit, original);
	const LRESULT result = CallWindowProcW(original, edit, message, wParam, lParam);
	// Handling the message may notify the parent, whose handler can destroy the control.
	if (!IsWindow(edit))
		return result;
	const std::u16string after = TextOf(edit, original);
	if (after == before)
		return result;
	// A limit that was never set reads as null and so becomes 0, no limit.
	const int limit = static_cast<int>(reinterpret_cast<UINT_PTR>(GetPropW(edit, kLimitProperty)));
	const EditFit fit = FitEditChange(before, after, limit, Cp932Size);
	if (fit.changed) {
		const std::wstring text(fit.text.begin(), fit.text.end());
		CallWindowProcW(original, edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
		// Setting the text moves the caret to the start, so it is put where the fitted change
		// ends.
		CallWindowProcW(original, edit, EM_SETSEL, fit.caret, static_cast<LPARAM>(fit.caret));
		CallWindowProcW(original, edit, EM_SCROLLCARET, 0, 0);
	}
	return result;
}

} // namespace

void InstallByteLimit(HWND edit)
{
	// A second installation would save Procedure as its own original, and it would then call
	// itself without end.
	if (GetPropW(edit, kOriginalProperty))
		return;
	const LONG_PTR original = GetWindowLongPtrW(edit, GWLP_WNDPROC);
	// Stored before the switch, because Procedure passes messages to DefWindowProcW when it finds
	// no original.
	SetPropW(edit, kOriginalProperty, reinterpret_cast<HANDLE>(original));
	SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
}

} // namespace afx_detail
