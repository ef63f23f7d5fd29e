/*
 * Trims a change to an edit where it can locate the inserted part. validate() compares the new
 * text with the copy kept from the last textChanged and shortens only what was inserted, so the
 * text around it survives. The copy must therefore still hold the old text when validate() runs.
 */
#include "qt/edit_validator.h"

#include <QLineEdit>
#include <algorithm>

#include "core/codepage.h"
#include "core/pasted_text.h"

namespace afx_detail {
namespace {

// Length of the UTF-16 unit sequence of the code point starting at i.
int CharLength(const QString &text, int i)
{
	return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

char32_t CodePointAt(const QString &text, int i)
{
	if (CharLength(text, i) == 2)
		return QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
	return text.at(i).unicode();
}

int CommonPrefix(const QString &a, const QString &b)
{
	int n = 0;
	while (n < a.size() && n < b.size() && a.at(n) == b.at(n))
		++n;
	return n;
}

} // namespace

int Cp932Size(const QString &text)
{
	int bytes = 0;
	for (int i = 0; i < text.size(); i += CharLength(text, i))
		bytes += Cp932Size(CodePointAt(text, i));
	return bytes;
}

EditValidator::EditValidator(QLineEdit *edit) : QValidator(edit), m_edit(edit), m_previous(edit->text())
{
	QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_previous = text; });
}

void EditValidator::SetProgramText(const QString &text)
{
	// Setting the text runs the validator, so the flag must be up during the call. It lifts only
	// the cut after the first line; a byte limit still applies.
	m_programText = true;
	m_edit->setText(text);
	m_programText = false;
}

QValidator::State EditValidator::validate(QString &input, int &pos) const
{
	const bool overLimit = m_limit > 0 && Cp932Size(input) > m_limit;
	// The change replaced part of the old text by input[start, pos): the
	// text after the cursor is the old text's tail.
	const QString &old = m_previous;
	const int tail = static_cast<int>(input.size()) - pos;
	// Without a matching tail the inserted part can't be located, so the change is taken or
	// refused as a whole.
	if (tail < 0 || tail > old.size() || input.right(tail) != old.right(tail))
		return overLimit ? Invalid : Acceptable;
	// Held to pos because the prefix can run past the cursor: deleting the first ab of abab leaves
	// ab with pos 0 but a common prefix of 2.
	const int start = std::min(CommonPrefix(old, input), pos);
	const QString before = input.left(start);
	QString inserted = input.mid(start, pos - start);
	const QString after = input.mid(pos);
	if (!m_programText)
		inserted.truncate(static_cast<int>(FirstLineLength(
		    std::u16string_view(reinterpret_cast<const char16_t *>(inserted.utf16()), static_cast<size_t>(inserted.size())))));
	int kept = static_cast<int>(inserted.size());
	if (m_limit > 0) {
		// Limit 5, old text abc, あい pasted before c: the budget is 5 - 2 - 1 = 2, あ uses it up, い
		// is dropped and the cursor lands at 3.
		int budget = m_limit - Cp932Size(before) - Cp932Size(after);
		kept = 0;
		while (kept < inserted.size()) {
			const int length = CharLength(inserted, kept);
			const int size = Cp932Size(CodePointAt(inserted, kept));
			if (size > budget)
				break;
			budget -= size;
			kept += length;
		}
	}
	input = before + inserted.left(kept) + after;
	pos = start + kept;
	return Acceptable;
}

} // namespace afx_detail
