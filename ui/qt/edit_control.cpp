/*
 * Wraps a QLineEdit as a dialog control and routes its contents through an EditValidator, so that
 * typed text, program text and the limit from EM_LIMITTEXT meet in one place.
 */
#include "qt/edit_control.h"

#include <QLineEdit>

#include "qt/dialog_window.h"
#include "qt/edit_menu.h"
#include "qt/edit_validator.h"
#include "qt/text.h"

namespace afx_detail {
namespace {

QLineEdit *MakeEdit(const afxres::Control &c, QWidget *parent)
{
	auto *edit = new QLineEdit(parent);
	edit->setFrame(c.style & WS_BORDER);
	InstallEditMenu(edit);
	return edit;
}

} // namespace

EditControl::EditControl(CWnd &w, const afxres::Control &c, DialogWindow &dialog)
    : Window(w, MakeEdit(c, dialog.widget), c.id, c.style, &dialog)
{
	auto *edit = static_cast<QLineEdit *>(widget);
	// A child of the edit, which deletes it; m_validator must not be used once the widget is gone.
	m_validator = new EditValidator(edit);
	edit->setValidator(m_validator);
}

void EditControl::SetText(LPCTSTR text) { m_validator->SetProgramText(FromCp932(text)); }
CString EditControl::Text() const { return ToCp932(static_cast<QLineEdit *>(widget)->text()); }

LRESULT EditControl::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
	auto *edit = static_cast<QLineEdit *>(widget);
	if (message == EM_LIMITTEXT)
		m_validator->SetLimit(static_cast<int>(wParam));
	// Qt wants a start and a length where the message carries two ends: (2, 5) selects 3
	// characters from position 2.
	if (message == EM_SETSEL) {
		if (static_cast<LPARAM>(wParam) == 0 && lParam == -1)
			edit->selectAll();
		else if (static_cast<INT_PTR>(wParam) == -1)
			edit->deselect();
		else
			edit->setSelection(static_cast<int>(wParam), static_cast<int>(lParam - static_cast<LPARAM>(wParam)));
	}
	return 0;
}

} // namespace afx_detail
