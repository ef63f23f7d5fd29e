/*
 * Creates the widget of a static text and answers for its text. The template's text reaches the
 * widget through ShownText, which resolves the '&' marks, while Text still returns it with the
 * marks in place.
 */
#include "qt/text_control.h"

#include "qt/dialog_window.h"
#include "qt/static_text.h"
#include "qt/text.h"

namespace afx_detail {
namespace {

// Static texts show '&' as the mark of the next character unless
// SS_NOPREFIX; "&&" is one ampersand.
QString ShownText(const char *utf8, DWORD style)
{
	const QString text = FromUtf8(utf8);
	if (style & SS_NOPREFIX)
		return text;
	QString shown;
	for (int i = 0; i < text.size(); ++i) {
		// "A&B" becomes "AB" and "A&&B" becomes "A&B"; a '&' at the very end has nothing to mark
		// and is kept.
		if (text.at(i) == '&' && i + 1 < text.size())
			++i;
		shown.append(text.at(i));
	}
	return shown;
}

StaticText *MakeText(const afxres::Control &c, QWidget *parent)
{
	auto *text = new StaticText(ShownText(c.text, c.style), parent);
	text->setAttribute(Qt::WA_TransparentForMouseEvents);
	return text;
}

} // namespace

TextControl::TextControl(CWnd &w, const afxres::Control &c, DialogWindow &dialog)
    : Window(w, MakeText(c, dialog.widget), c.id, c.style, &dialog), m_templateText(c.text ? c.text : "")
{
}

void TextControl::SetText(LPCTSTR text)
{
	m_text = text ? text : "";
	// A flag, because a text set to empty must not bring the template's back.
	m_hasText = true;
	static_cast<StaticText *>(widget)->SetText(FromCp932(text));
}

CString TextControl::Text() const { return m_hasText ? CString(m_text.c_str()) : CString::FromUtf8(m_templateText.c_str()); }

} // namespace afx_detail
